// A check box: a caption with a box the user ticks or clears.
#include "toolkit/check_box.h"

#include "toolkit/property_values.h"

TCheckBox::TCheckBox(std::string name) : TControl(std::move(name)) { SetDefaultSize(0, kDefaultHeight); }

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  StateChanged(TChange::kChecked);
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

// ---- Window ----

TWindowParams TCheckBox::WindowParams() const {
  // Not an automatic check box: the control toggles its own state on a click and tells the
  // window, so that it stays the one place the choice is kept.
  return {L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0, 0};
}

void TCheckBox::HandleCreated() { ApplyChange(TChange::kChecked); }

void TCheckBox::ApplyChange(TChange change) {
  if (change == TChange::kChecked) {
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
    return;
  }
  TControl::ApplyChange(change);
}

void TCheckBox::OnNotify(WORD code) {
  if (code == BN_CLICKED) Click();
}
