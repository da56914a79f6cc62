// The base of the edit box and the memo: a text the user types into a box, read-only or not.
#pragma once

#include <string>

#include "toolkit/control.h"

// The text of a window, as long as it is.
std::wstring WindowText(HWND window);
// Prepares `dc` for a box the user types into (a text box or a combo box) and returns its
// background brush.
HBRUSH TextBoxBackground(HDC dc);

// What the edit box and the memo share: the text is the control's caption, typing in the window
// becomes the control's text, and a read-only box still lets its text be selected and copied.
// Each kind adds the look of its window.
class TTextBox : public TControl {
 public:
  // The text in the box (the control's Caption); a memo's lines are separated by CR LF.
  const std::wstring& Text() const { return Caption(); }
  void SetText(std::wstring text) { SetCaption(std::move(text)); }
  // A read-only box shows its text and lets it be selected and copied, not changed.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { UpdateState(readOnly_, readOnly, TChange::kReadOnly); }

  // Text, ReadOnly and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  bool TabStop() const override { return true; }
  // The Tab key selects the whole text.
  void OnTabFocus() override;
  // Text typed into the box becomes the control's text.
  void OnNotify(WORD code) override;
  HBRUSH PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const override;

 protected:
  explicit TTextBox(std::string name) : TControl(std::move(name)) {}
  // Applies the read-only state; hands the rest to the base.
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  bool readOnly_ = false;
};
