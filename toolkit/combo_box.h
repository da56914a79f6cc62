// A combo box: a list of texts to choose from, with the chosen one shown in its box.
#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

// Whether the box can be typed into and whether its list drops down.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TControl {
 public:
  static constexpr const char kKindName[] = "TComboBox";
  using TComboBoxStyle = ::TComboBoxStyle;
  using enum ::TComboBoxStyle;

  explicit TComboBox(std::string name) : TControl(std::move(name)) {}
  const char* KindName() const override { return kKindName; }

  const std::vector<std::wstring>& Items() const { return items_; }
  // Replaces the list; nothing is chosen afterwards (ItemIndex -1), the box's text stays.
  void SetItems(std::vector<std::wstring> items);
  void AddItem(std::wstring item);
  // The chosen entry, -1 for none.
  int ItemIndex() const { return itemIndex_; }
  // Chooses entry `index` and shows its text in the box; -1 chooses none and empties the box.
  // An index outside the list is a mistake of the caller and chooses none.
  void SetItemIndex(int index);
  // The text in the box (the control's Caption).
  const std::wstring& Text() const { return Caption(); }
  void SetText(std::wstring text) { SetCaption(std::move(text)); }
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style) { UpdateState(style_, style, TChange::kLook); }

  // Text, Style and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  bool TabStop() const override { return true; }
  // A choice in the list, or text typed into the box, becomes the control's state.
  void OnNotify(WORD code) override;
  HBRUSH PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const override;

 protected:
  TWindowParams WindowParams() const override;
  void ApplyChange(TChange change) override;
  void HandleCreated() override;

 private:
  std::vector<std::wstring> items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
};
