// An edit box: one line of text the user types.
#pragma once

#include <string>

#include "toolkit/control.h"

class TEdit : public TControl {
 public:
  static constexpr const char kKindName[] = "TEdit";
  static constexpr int kDefaultHeight = 25;

  explicit TEdit(std::string name);
  const char* KindName() const override { return kKindName; }

  // The text in the box (the control's Caption).
  const std::wstring& Text() const { return Caption(); }
  void SetText(std::wstring text) { SetCaption(std::move(text)); }
  // A read-only box shows its text and lets it be selected and copied, not changed.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { UpdateState(readOnly_, readOnly); }

  // Text, ReadOnly and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

 private:
  bool readOnly_ = false;
};
