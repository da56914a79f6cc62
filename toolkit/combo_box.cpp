// A combo box: a list of texts to choose from, with the chosen one shown in its box.
#include "toolkit/combo_box.h"

#include <cassert>
#include <cstddef>

namespace {

constexpr TEnumName<TComboBoxStyle> kComboBoxStyleNames[] = {
    {"csDropDown", csDropDown}, {"csSimple", csSimple}, {"csDropDownList", csDropDownList}};

}  // namespace

void TComboBox::SetItems(std::vector<std::wstring> items) {
  UpdateState(items_, std::move(items));
  UpdateState(itemIndex_, -1);
}

void TComboBox::AddItem(std::wstring item) {
  items_.push_back(std::move(item));
  StateChanged();
}

void TComboBox::SetItemIndex(int index) {
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < items_.size();
  assert(inList || index == -1);
  if (!inList) index = -1;
  UpdateState(itemIndex_, index);
  SetCaption(index == -1 ? std::wstring() : items_[static_cast<std::size_t>(index)]);
}

bool TComboBox::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "Style") {
    return ApplyEnumValue(kComboBoxStyleNames, value, error, [this](TComboBoxStyle v) { SetStyle(v); });
  }
  return TControl::SetProperty(property, value, error);
}
