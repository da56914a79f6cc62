// An image: a rectangle that shows a picture.
#include "toolkit/image.h"

bool TImage::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Stretch") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetStretch(v); });
  return TControl::SetProperty(property, value, error);
}
