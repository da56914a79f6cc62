// An edit box: one line of text the user types.
#include "toolkit/edit.h"

#include "toolkit/property_values.h"

TEdit::TEdit(std::string name) : TControl(std::move(name)) { SetDefaultSize(0, kDefaultHeight); }

bool TEdit::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "ReadOnly") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetReadOnly(v); });
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

HBRUSH TextBoxBackground(HDC dc) {
  // A text box keeps the window colour, read-only or not, like the boxes of a dialog.
  SetTextColor(dc, ResolvedColor(kColorWindowText));
  SetBkColor(dc, ResolvedColor(kColorWindow));
  return SystemColorBrush(kColorWindow);
}

TWindowParams TEdit::WindowParams() const {
  return {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 0};
}

void TEdit::HandleCreated() { ApplyChange(TChange::kReadOnly); }

void TEdit::ApplyChange(TChange change) {
  if (change == TChange::kReadOnly) {
    SendMessageW(Handle(), EM_SETREADONLY, readOnly_, 0);
    return;
  }
  TControl::ApplyChange(change);
}

void TEdit::OnNotify(WORD code) {
  if (code == EN_CHANGE) TakeCaptionFromWindow(WindowText(Handle()));
}

HBRUSH TEdit::PrepareDrawing(HDC dc, HBRUSH, COLORREF) const { return TextBoxBackground(dc); }
