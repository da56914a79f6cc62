// A memo: a text of many lines, such as the licence, with optional scroll bars.
#pragma once

#include <string>

#include "toolkit/control.h"
#include "toolkit/edit.h"

// Which scroll bars a memo shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TControl {
 public:
  static constexpr const char kKindName[] = "TMemo";
  using TScrollStyle = ::TScrollStyle;
  using enum ::TScrollStyle;

  explicit TMemo(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  // The whole text, lines separated by CR LF (the control's Caption).
  const std::wstring& Text() const { return Caption(); }
  void SetText(std::wstring text) { SetCaption(std::move(text)); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { UpdateState(readOnly_, readOnly, TChange::kReadOnly); }
  // Whether long lines continue on the next line instead of running past the right edge.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap) { UpdateState(wordWrap_, wordWrap, TChange::kLook); }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars) { UpdateState(scrollBars_, scrollBars, TChange::kLook); }

  // Text, ReadOnly, WordWrap, ScrollBars and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  bool TabStop() const override { return true; }
  void OnNotify(WORD code) override;
  HBRUSH PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  bool readOnly_ = false;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
};
