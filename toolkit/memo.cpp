// A memo: a text of many lines, such as the licence, with optional scroll bars.
#include "toolkit/memo.h"

#include "toolkit/property_values.h"

namespace {

constexpr TEnumName<TScrollStyle> kScrollStyleNames[] = {
    {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};

}  // namespace

bool TMemo::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "ReadOnly") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetReadOnly(v); });
  if (property == "WordWrap") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetWordWrap(v); });
  if (property == "ScrollBars") {
    return ApplyEnumValue(kScrollStyleNames, value, error, [this](TScrollStyle v) { SetScrollBars(v); });
  }
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

TWindowParams TMemo::WindowParams() const {
  DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP;
  if (!wordWrap_) style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) style |= WS_HSCROLL;
  return {L"EDIT", style, WS_EX_CLIENTEDGE, 0};
}

void TMemo::HandleCreated() { ApplyChange(TChange::kReadOnly); }

void TMemo::ApplyChange(TChange change) {
  switch (change) {
    case TChange::kReadOnly:
      SendMessageW(Handle(), EM_SETREADONLY, readOnly_, 0);
      break;
    case TChange::kLook:
      // Wrapping and scroll bars are fixed when an edit window is made: it is made again.
      RecreateHandle();
      break;
    default:
      TControl::ApplyChange(change);
      break;
  }
}

void TMemo::OnNotify(WORD code) {
  if (code == EN_CHANGE) TakeCaptionFromWindow(WindowText(Handle()));
}

HBRUSH TMemo::PrepareDrawing(HDC dc, HBRUSH, COLORREF) const { return TextBoxBackground(dc); }
