// A check box: a caption with a box the user ticks or clears.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/control.h"

class TCheckBox : public TControl {
 public:
  static constexpr const char kKindName[] = "TCheckBox";
  static constexpr int kDefaultHeight = 17;

  explicit TCheckBox(std::string name);
  const char* KindName() const override { return kKindName; }

  bool Checked() const { return checked_; }
  // Ticks or clears the box, then runs OnChange when that changed its state. Setting it from
  // the program does not run OnClick.
  void SetChecked(bool checked);

  // Run whenever the box's state changes, from the program or by a click; for whoever keeps a
  // copy of the choice. Not a property of window descriptions.
  TNotifyEvent OnChange;

  // Run after the user (or Click) has toggled the box.
  TNotifyEvent OnClick;
  // Does what a click of the user does: toggles the box, then runs OnClick. A box that is
  // disabled or hidden cannot be clicked, so nothing happens then. Whatever OnClick raises
  // goes to the caller.
  void Click();

  // Caption, Checked and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;
  // OnClick.
  TNotifyEvent* EventSlot(std::string_view event) override;

  bool TabStop() const override { return true; }
  // A click on the box's window is a click of the user.
  void OnNotify(WORD code) override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  bool checked_ = false;
};
