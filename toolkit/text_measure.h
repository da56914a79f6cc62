// Measuring text in the window font, the system's message font.
#pragma once

#include <string_view>

// The width in pixels of `text` written in the message font, exactly as given ("&" marks
// included). 0 when the system cannot name its message font or the measuring fails; a font
// that cannot be made leaves the text measured in the device's default font.
int MessageFontTextWidth(std::wstring_view text);
