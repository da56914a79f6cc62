// Measuring text in the window font, the system's message font.
#include "toolkit/text_measure.h"

#include <windows.h>

#include "toolkit/handles.h"

int MessageFontTextWidth(std::wstring_view text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  const TDcHandle dc(CreateCompatibleDC(nullptr));
  if (!dc.Valid()) return 0;
  const TFontHandle font(CreateFontIndirectW(&metrics.lfMessageFont));
  // Declared after the font, so the DC's own font is back in it before the font is deleted.
  const TObjectSelection selection(dc.Get(), font.Get());
  SIZE size{};
  const BOOL measured = GetTextExtentPoint32W(dc.Get(), text.data(), static_cast<int>(text.size()), &size);
  return measured ? size.cx : 0;
}
