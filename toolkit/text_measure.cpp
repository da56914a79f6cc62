// Measuring text in the window font, the system's message font.
#include "toolkit/text_measure.h"

#include <windows.h>

#include "base/handles.h"
#include "toolkit/message_fonts.h"

TSize MeasureText(std::wstring_view text, HFONT font) {
  const TDcHandle dc(CreateCompatibleDC(nullptr));
  if (!dc.Valid()) return {};
  const TObjectSelection selection(dc.Get(), font);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc.Get(), text.data(), static_cast<int>(text.size()), &size)) return {};
  return {size.cx, size.cy};
}

TSize MeasureWrappedText(std::wstring_view text, HFONT font, int width) {
  const TDcHandle dc(CreateCompatibleDC(nullptr));
  if (!dc.Valid()) return {};
  const TObjectSelection selection(dc.Get(), font);
  RECT area = {0, 0, width, 0};
  const UINT format = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  if (DrawTextW(dc.Get(), text.data(), static_cast<int>(text.size()), &area, format) == 0) return {};
  return {area.right - area.left, area.bottom - area.top};
}

int MessageFontTextWidth(std::wstring_view text) { return MeasureText(text, MessageFont()).Width; }
