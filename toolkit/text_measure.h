// Measuring text in the window font, the system's message font.
#pragma once

#include <string_view>

// The width in pixels of `text` written in the message font, exactly as given ("&" marks
// included). 0 when the font cannot be had.
int MessageFontTextWidth(std::wstring_view text);
