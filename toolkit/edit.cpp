// An edit box: one line of text the user types.
#include "toolkit/edit.h"

TEdit::TEdit(std::string name) : TControl(std::move(name)) { SetDefaultSize(0, kDefaultHeight); }

bool TEdit::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "ReadOnly") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetReadOnly(v); });
  return TControl::SetProperty(property, value, error);
}
