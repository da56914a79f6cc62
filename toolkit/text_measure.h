// Measuring text in the window font, the system's message font.
#pragma once

#include <windows.h>

#include <string_view>

struct TSize {
  int Width = 0;
  int Height = 0;
};

// The size in pixels of `text` on one line in `font`, exactly as given ("&" marks included);
// 0 × 0 when it cannot be measured.
TSize MeasureText(std::wstring_view text, HFONT font);

// The size in pixels of `text` as a label draws it in `font`: wrapped at `width` when `width` is
// above 0, else on one line, with "&" marks taken as access keys; 0 × 0 when it cannot be
// measured.
TSize MeasureWrappedText(std::wstring_view text, HFONT font, int width);

// The width in pixels of `text` written in the message font, exactly as given ("&" marks
// included). 0 when it cannot be measured.
int MessageFontTextWidth(std::wstring_view text);
