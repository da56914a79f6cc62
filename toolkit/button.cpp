// A push button: a caption the user presses, possibly the window's default or cancel button.
#include "toolkit/button.h"

#include <commctrl.h>

#include "toolkit/form.h"
#include "toolkit/property_values.h"

void TButton::Click() {
  if (!Enabled() || !Visible()) return;
  if (OnClick) OnClick(this);
  if (modalResult_ == 0) return;
  for (TControl* control = Parent(); control != nullptr; control = control->Parent()) {
    if (auto* form = dynamic_cast<TForm*>(control)) {
      form->Close(modalResult_);
      return;
    }
  }
}

bool TButton::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "Default") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetDefault(v); });
  if (property == "Cancel") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetCancel(v); });
  if (property == "Shield") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetShield(v); });
  if (property == "ModalResult") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetModalResult(v); });
  }
  return TControl::SetProperty(property, value, error);
}

TNotifyEvent* TButton::EventSlot(std::string_view event) {
  return event == "OnClick" ? &OnClick : TControl::EventSlot(event);
}

// ---- Window ----

TWindowParams TButton::WindowParams() const {
  // The default button is drawn as such and answers Enter; the identifiers let the dialog keys
  // find the default and the cancel button.
  const DWORD style = (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
  const int id = default_ ? IDOK : cancel_ ? IDCANCEL : 0;
  return {L"BUTTON", style, 0, id};
}

void TButton::ApplyChange(TChange change) {
  if (change == TChange::kLook) {
    SendMessageW(Handle(), BM_SETSTYLE, default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    SetWindowLongW(Handle(), GWLP_ID, default_ ? IDOK : cancel_ ? IDCANCEL : 0);
    SendMessageW(Handle(), BCM_SETSHIELD, 0, shield_ ? TRUE : FALSE);
    return;
  }
  TControl::ApplyChange(change);
}

void TButton::HandleCreated() {
  if (shield_) SendMessageW(Handle(), BCM_SETSHIELD, 0, TRUE);
}

void TButton::OnNotify(WORD code) {
  if (code == BN_CLICKED) Click();
}
