// An edit box: one line of text the user types.
#pragma once

#include <string>

#include "toolkit/control.h"

// The text of a window, as long as it is.
std::wstring WindowText(HWND window);
// Prepares `dc` for a text box (edit box or memo) and returns its background brush.
HBRUSH TextBoxBackground(HDC dc);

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
  void SetReadOnly(bool readOnly) { UpdateState(readOnly_, readOnly, TChange::kReadOnly); }

  // Text, ReadOnly and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  bool TabStop() const override { return true; }
  // Text typed into the box becomes the control's text.
  void OnNotify(WORD code) override;
  HBRUSH PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  bool readOnly_ = false;
};
