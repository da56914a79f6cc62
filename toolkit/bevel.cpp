// A bevel: an etched line or frame that separates parts of a window.
#include "toolkit/bevel.h"

namespace {

constexpr TEnumName<TBevelShape> kBevelShapeNames[] = {
    {"bsBox", bsBox},           {"bsFrame", bsFrame},         {"bsTopLine", bsTopLine}, {"bsBottomLine", bsBottomLine},
    {"bsLeftLine", bsLeftLine}, {"bsRightLine", bsRightLine}, {"bsSpacer", bsSpacer}};
constexpr TEnumName<TBevelStyle> kBevelStyleNames[] = {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}};

}  // namespace

bool TBevel::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Shape") {
    return ApplyEnumValue(kBevelShapeNames, value, error, [this](TBevelShape v) { SetShape(v); });
  }
  if (property == "Style") {
    return ApplyEnumValue(kBevelStyleNames, value, error, [this](TBevelStyle v) { SetStyle(v); });
  }
  return TControl::SetProperty(property, value, error);
}
