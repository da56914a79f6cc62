// A combo box: a list of texts to choose from, with the chosen one shown in its box.
#include "toolkit/combo_box.h"

#include <cassert>
#include <cstddef>

#include "toolkit/property_values.h"
#include "toolkit/text_box.h"

namespace {

constexpr TEnumName<TComboBoxStyle> kComboBoxStyleNames[] = {
    {"csDropDown", csDropDown}, {"csSimple", csSimple}, {"csDropDownList", csDropDownList}};

}  // namespace

void TComboBox::SetItems(std::vector<std::wstring> items) {
  UpdateState(items_, std::move(items), TChange::kItems);
  UpdateState(itemIndex_, -1, TChange::kItems);
}

void TComboBox::AddItem(std::wstring item) {
  items_.push_back(std::move(item));
  StateChanged(TChange::kItems);
}

void TComboBox::SetItemIndex(int index) {
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < items_.size();
  assert(inList || index == -1);
  if (!inList) index = -1;
  UpdateState(itemIndex_, index, TChange::kItems);
  SetCaption(index == -1 ? std::wstring() : items_[static_cast<std::size_t>(index)]);
}

bool TComboBox::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "Style") {
    return ApplyEnumValue(kComboBoxStyleNames, value, error, [this](TComboBoxStyle v) { SetStyle(v); });
  }
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

TWindowParams TComboBox::WindowParams() const {
  DWORD style = WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL;
  style |= style_ == csSimple ? CBS_SIMPLE : style_ == csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
  return {L"COMBOBOX", style, 0, 0};
}

void TComboBox::HandleCreated() { ApplyChange(TChange::kItems); }

void TComboBox::ApplyChange(TChange change) {
  switch (change) {
    case TChange::kItems:
      // The whole list again, then the choice: a list of a few entries is quicker to fill than
      // to compare.
      SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
      for (const std::wstring& item : items_) {
        SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
      if (itemIndex_ == -1) SetWindowTextW(Handle(), Caption().c_str());
      break;
    case TChange::kLook:
      // The style of a combo box is fixed when its window is made: it is made again.
      RecreateHandle();
      break;
    default:
      TControl::ApplyChange(change);
      break;
  }
}

void TComboBox::OnNotify(WORD code) {
  if (code == CBN_SELCHANGE) {
    const auto index = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < items_.size();
    itemIndex_ = inList ? index : -1;
    TakeCaptionFromWindow(inList ? items_[static_cast<std::size_t>(index)] : std::wstring());
  } else if (code == CBN_EDITCHANGE) {
    itemIndex_ = -1;
    TakeCaptionFromWindow(WindowText(Handle()));
  }
}

HBRUSH TComboBox::PrepareDrawing(HDC dc, HBRUSH, COLORREF) const { return TextBoxBackground(dc); }
