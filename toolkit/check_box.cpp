// A check box: a caption with a box the user ticks or clears.
#include "toolkit/check_box.h"

TCheckBox::TCheckBox(std::string name) : TControl(std::move(name)) { SetDefaultSize(0, kDefaultHeight); }

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  UpdateState(checked_, checked);
  if (OnChange) OnChange(this);
}

void TCheckBox::Click() {
  if (!Enabled() || !Visible()) return;
  SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

bool TCheckBox::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "Checked") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetChecked(v); });
  return TControl::SetProperty(property, value, error);
}

TNotifyEvent* TCheckBox::EventSlot(std::string_view event) {
  return event == "OnClick" ? &OnClick : TControl::EventSlot(event);
}
