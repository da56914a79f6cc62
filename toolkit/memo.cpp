// A memo: a text of many lines, such as the licence, with optional scroll bars.
#include "toolkit/memo.h"

namespace {

constexpr TEnumName<TScrollStyle> kScrollStyleNames[] = {
    {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};

}  // namespace

bool TMemo::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "ReadOnly") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetReadOnly(v); });
  if (property == "WordWrap") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetWordWrap(v); });
  if (property == "ScrollBars") {
    return ApplyEnumValue(kScrollStyleNames, value, error, [this](TScrollStyle v) { SetScrollBars(v); });
  }
  return TControl::SetProperty(property, value, error);
}
