// A memo: a text of many lines, such as the licence, with optional scroll bars.
#pragma once

#include <string>

#include "toolkit/text_box.h"

// Which scroll bars a memo shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TTextBox {
 public:
  static constexpr const char kKindName[] = "TMemo";
  using TScrollStyle = ::TScrollStyle;
  using enum ::TScrollStyle;

  explicit TMemo(std::string name) : TTextBox(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  // Whether long lines continue on the next line instead of running past the right edge.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap) { UpdateState(wordWrap_, wordWrap, TChange::kLook); }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars) { UpdateState(scrollBars_, scrollBars, TChange::kLook); }

  // WordWrap, ScrollBars and those of every text box.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;

 private:
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
};
