// Measuring text in the window font, the system's message font.
#include "toolkit/text_measure.h"

#include <windows.h>

int MessageFontTextWidth(std::wstring_view text) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return 0;
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  const BOOL measured = GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  if (previous != nullptr) SelectObject(dc, previous);
  if (font != nullptr) DeleteObject(font);
  DeleteDC(dc);
  return measured ? size.cx : 0;
}
