// A panel: a plain container for other controls, with an optional etched or raised frame.
#include "toolkit/panel.h"

namespace {

constexpr TEnumName<TBevelCut> kBevelCutNames[] = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};

}  // namespace

bool TPanel::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "Color") return ApplyValue(ParseColorValue, value, error, [this](TColor c) { SetColor(c); });
  if (property == "BevelOuter") {
    return ApplyEnumValue(kBevelCutNames, value, error, [this](TBevelCut c) { SetBevelOuter(c); });
  }
  if (property == "BevelInner") {
    return ApplyEnumValue(kBevelCutNames, value, error, [this](TBevelCut c) { SetBevelInner(c); });
  }
  if (property == "BevelWidth") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int w) { SetBevelWidth(w); });
  }
  if (property == "ParentBackground") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool b) { SetParentBackground(b); });
  }
  return TControl::SetProperty(property, value, error);
}
