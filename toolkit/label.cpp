// A label: a text on its parent's background, sized to its text unless told otherwise.
#include "toolkit/label.h"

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
