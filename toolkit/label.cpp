// A label: a text on its parent's background, sized to its text unless told otherwise.
#include "toolkit/label.h"

#include "toolkit/message_fonts.h"
#include "toolkit/property_values.h"
#include "toolkit/text_measure.h"

bool TLabel::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "AutoSize") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetAutoSize(v); });
  if (property == "WordWrap") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetWordWrap(v); });
  if (property == "FontColor") {
    return ApplyValue(ParseColorValue, value, error, [this](TColor v) { SetFontColor(v); });
  }
  if (property == "FontBold") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetFontBold(v); });
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

TWindowParams TLabel::WindowParams() const {
  // A label's text wraps only when asked; "&" marks an access key, which moves the focus to the
  // next control, as Windows does for a static text.
  return {L"STATIC", static_cast<DWORD>(wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP), 0, 0};
}

HFONT TLabel::WindowFont() const { return fontBold_ ? BoldMessageFont() : MessageFont(); }

void TLabel::FitToText() {
  if (!autoSize_) return;
  const TSize size = MeasureWrappedText(Caption(), WindowFont(), 0);
  SetBounds({Left(), Top(), size.Width, size.Height});
}

void TLabel::HandleCreated() { FitToText(); }

void TLabel::ApplyChange(TChange change) {
  switch (change) {
    case TChange::kLook: {
      // Styles are 32 bits wide in both widths of Windows.
      LONG style = GetWindowLongW(Handle(), GWL_STYLE);
      style = (style & ~static_cast<LONG>(SS_TYPEMASK)) | (wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP);
      SetWindowLongW(Handle(), GWL_STYLE, style);
      FitToText();
      InvalidateRect(Handle(), nullptr, TRUE);
      break;
    }
    case TChange::kCaption:
    case TChange::kFont:
      TControl::ApplyChange(change);
      FitToText();
      break;
    default:
      TControl::ApplyChange(change);
      break;
  }
}

HBRUSH TLabel::PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const {
  SetTextColor(dc, ResolvedColor(fontColor_));
  return TControl::PrepareDrawing(dc, parentBrush, parentColor);
}
