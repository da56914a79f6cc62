// A push button: a caption the user presses, possibly the window's default or cancel button.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/control.h"

class TButton : public TControl {
 public:
  static constexpr const char kKindName[] = "TButton";

  explicit TButton(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  // Run when the button is pressed.
  TNotifyEvent OnClick;
  // Presses the button from the program, as a user's click would: runs OnClick and then, when
  // the button has a modal result, asks its window to close with it. Windows ignores a press
  // on a disabled or hidden button, and so does Click. Whatever OnClick raises goes to the
  // caller.
  void Click();

  // The default button is pressed by Enter, the cancel button by Escape.
  bool Default() const { return default_; }
  void SetDefault(bool isDefault) { UpdateState(default_, isDefault, TChange::kLook); }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool isCancel) { UpdateState(cancel_, isCancel, TChange::kLook); }
  // The system's shield icon before the caption: pressing the button asks for administrator
  // rights (Windows then shows its consent prompt).
  bool Shield() const { return shield_; }
  void SetShield(bool shield) { UpdateState(shield_, shield, TChange::kLook); }
  // The modal result the button gives its window when pressed; 0 gives none.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int modalResult) { modalResult_ = modalResult; }

  // Caption, Default, Cancel, Shield, ModalResult and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;
  // OnClick.
  TNotifyEvent* EventSlot(std::string_view event) override;

  bool TabStop() const override { return true; }
  // Enter presses the default button, Escape the cancel button: a click.
  bool AnswersDialogKey(TDialogKey key) const override { return key == TDialogKey::kEnter ? default_ : cancel_; }
  void OnDialogKey() override { Click(); }
  // A press of the button's window (a click, the space bar, its access key) is a press.
  void OnNotify(WORD code) override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  bool shield_ = false;
  int modalResult_ = 0;
};
