// The system's message font and its bold variant: the fonts of every control, made once for the process.
#include "toolkit/message_fonts.h"

#include "base/handles.h"

namespace {

// The message font as the system describes it; a plain default when the system cannot say.
LOGFONTW MessageLogFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return metrics.lfMessageFont;
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font;
}

// The two fonts, left to the end of the process like the windows that draw with them: an owner
// destroyed with the other statics would delete them while the last windows may still draw.
struct TMessageFonts {
  TFontHandle Regular;
  TFontHandle Bold;
};

TMessageFonts& Fonts() {
  static TMessageFonts* fonts = new TMessageFonts();
  return *fonts;
}

}  // namespace

HFONT MessageFont() {
  TFontHandle& font = Fonts().Regular;
  if (!font.Valid()) {
    const LOGFONTW description = MessageLogFont();
    font.Reset(CreateFontIndirectW(&description));
  }
  return font.Get();
}

HFONT BoldMessageFont() {
  TFontHandle& font = Fonts().Bold;
  if (!font.Valid()) {
    LOGFONTW description = MessageLogFont();
    description.lfWeight = FW_BOLD;
    font.Reset(CreateFontIndirectW(&description));
  }
  return font.Get();
}
