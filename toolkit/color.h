// The toolkit's colours: a plain colour or one of the system's, resolved when a control is drawn.
#pragma once

#include <windows.h>

#include <cstdint>

// A colour: 0x00BBGGRR for a plain colour; with the top byte 0xFF the low byte is one of the
// system's colour indices (COLOR_BTNFACE, ...), resolved when the control is painted, so the
// control follows the user's colour scheme.
using TColor = std::uint32_t;
constexpr TColor kSystemColorFlag = 0xFF000000u;
constexpr TColor kColorDialogFace = kSystemColorFlag | COLOR_BTNFACE;
constexpr TColor kColorWindow = kSystemColorFlag | COLOR_WINDOW;
constexpr TColor kColorWindowText = kSystemColorFlag | COLOR_WINDOWTEXT;
constexpr TColor RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return red | (TColor{green} << 8) | (TColor{blue} << 16);
}
constexpr bool IsSystemColor(TColor color) { return (color & kSystemColorFlag) == kSystemColorFlag; }
// The colour as Windows draws it now: a system colour resolved in the user's colour scheme.
inline COLORREF ResolvedColor(TColor color) {
  return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF)) : color;
}
// The system's own brush of a system colour, shared and never to be deleted; nullptr for a plain
// colour, whose brush its control makes and owns.
inline HBRUSH SystemColorBrush(TColor color) {
  return IsSystemColor(color) ? GetSysColorBrush(static_cast<int>(color & 0xFF)) : nullptr;
}
