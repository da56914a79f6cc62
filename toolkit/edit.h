// An edit box: one line of text the user types.
#pragma once

#include <string>

#include "toolkit/text_box.h"

class TEdit : public TTextBox {
 public:
  static constexpr const char kKindName[] = "TEdit";
  static constexpr int kDefaultHeight = 25;

  explicit TEdit(std::string name);
  const char* KindName() const override { return kKindName; }

 protected:
  TWindowParams WindowParams() const override;
};
