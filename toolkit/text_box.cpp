// The base of the edit box and the memo: a text the user types into a box, read-only or not.
#include "toolkit/text_box.h"

#include "toolkit/color.h"
#include "toolkit/property_values.h"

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

bool TTextBox::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Text") return SetTextProperty(value, error);
  if (property == "ReadOnly") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetReadOnly(v); });
  return TControl::SetProperty(property, value, error);
}

// ---- Window ----

void TTextBox::HandleCreated() { ApplyChange(TChange::kReadOnly); }

void TTextBox::ApplyChange(TChange change) {
  if (change == TChange::kReadOnly) {
    SendMessageW(Handle(), EM_SETREADONLY, readOnly_, 0);
    return;
  }
  TControl::ApplyChange(change);
}

void TTextBox::OnTabFocus() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }

void TTextBox::OnNotify(WORD code) {
  if (code == EN_CHANGE) TakeCaptionFromWindow(WindowText(Handle()));
}

HBRUSH TTextBox::PrepareDrawing(HDC dc, HBRUSH, COLORREF) const { return TextBoxBackground(dc); }
