// A memo: a text of many lines, such as the licence, with optional scroll bars.
#include "toolkit/memo.h"

#include "toolkit/property_values.h"

namespace {

constexpr TEnumName<TScrollStyle> kScrollStyleNames[] = {
    {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};

}  // namespace

bool TMemo::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "WordWrap") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetWordWrap(v); });
  if (property == "ScrollBars") {
    return ApplyEnumValue(kScrollStyleNames, value, error, [this](TScrollStyle v) { SetScrollBars(v); });
  }
  return TTextBox::SetProperty(property, value, error);
}

// ---- Window ----

TWindowParams TMemo::WindowParams() const {
  DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP;
  if (!wordWrap_) style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) style |= WS_HSCROLL;
  return {L"EDIT", style, WS_EX_CLIENTEDGE, 0};
}

void TMemo::ApplyChange(TChange change) {
  if (change == TChange::kLook) {
    // Wrapping and scroll bars are fixed when an edit window is made: it is made again.
    RecreateHandle();
    return;
  }
  TTextBox::ApplyChange(change);
}
