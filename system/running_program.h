// Whether the Corvelle word processor is running, as other programs find it.
#pragma once

// The window property the word processor sets on its main window for as long as it runs.
inline constexpr wchar_t kWordProcessorProperty[] = L"1.x Brisk Loom";

// True when a top-level window of this desktop carries kWordProcessorProperty.
bool IsWordProcessorRunning();
