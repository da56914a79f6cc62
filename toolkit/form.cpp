// A top-level window: the root of its controls, with a modal result and a close query.
#include "toolkit/form.h"

#include <vector>

#include "toolkit/application.h"
#include "toolkit/property_values.h"
#include "toolkit/window_procedure.h"

namespace {

constexpr TEnumName<TFormBorderStyle> kBorderStyleNames[] = {
    {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
constexpr TEnumName<TPosition> kPositionNames[] = {{"poDesigned", poDesigned},
                                                   {"poDefault", poDefault},
                                                   {"poScreenCenter", poScreenCenter},
                                                   {"poDesktopCenter", poDesktopCenter},
                                                   {"poMainFormCenter", poMainFormCenter},
                                                   {"poOwnerFormCenter", poOwnerFormCenter}};

}  // namespace

TForm::TForm(std::string name) : TControl(std::move(name)) { SetDefaultVisible(false); }

bool TForm::Close(int modalResult) {
  if (closed_) return true;
  SetModalResult(modalResult);
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) {
    SetModalResult(kModalResultNone);
    return false;
  }
  closed_ = true;
  SetVisible(false);
  // The modal run notices the end at its next message: a close that came as a message sent
  // from another thread leaves it waiting for one.
  if (Handle() != nullptr) PostMessageW(Handle(), WM_NULL, 0, 0);
  return true;
}

void TForm::ScaleBy(int numerator, int denominator) {
  if (numerator == denominator) return;
  SetClientWidth(MulDiv(clientWidth_, numerator, denominator));
  SetClientHeight(MulDiv(clientHeight_, numerator, denominator));
  ScaleChildrenBy(numerator, denominator);
}

bool TForm::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Caption") return SetTextProperty(value, error);
  if (property == "ClientWidth") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetClientWidth(v); });
  }
  if (property == "ClientHeight") {
    return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetClientHeight(v); });
  }
  if (property == "BorderStyle") {
    return ApplyEnumValue(kBorderStyleNames, value, error, [this](TFormBorderStyle v) { SetBorderStyle(v); });
  }
  if (property == "SystemMenu") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetSystemMenu(v); });
  }
  if (property == "MinimizeBox") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetMinimizeBox(v); });
  }
  if (property == "MaximizeBox") {
    return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetMaximizeBox(v); });
  }
  if (property == "Position") {
    return ApplyEnumValue(kPositionNames, value, error, [this](TPosition v) { SetPosition(v); });
  }
  return TControl::SetProperty(property, value, error);
}

void TForm::ThrowMissingControl(std::string_view name) const {
  throw EFormError("window \"" + Name() + "\" has no control \"" + std::string(name) + "\"");
}

void TForm::ThrowWrongKind(const TControl& control, std::string_view wantedKind) const {
  throw EFormError("control \"" + control.Name() + "\" of window \"" + Name() + "\" is a " + control.KindName() +
                   ", not a " + std::string(wantedKind));
}

// ---- Window ----

namespace {

// Every control below `control`, in the order of the description (depth first).
void CollectInOrder(TControl& control, std::vector<TControl*>& controls) {
  for (const std::unique_ptr<TControl>& child : control.Children()) {
    controls.push_back(child.get());
    CollectInOrder(*child, controls);
  }
}

// The first control below `control` that the window's `key` presses, in the order of the
// description; nullptr for none.
TControl* FindDialogKeyControl(TControl& control, TDialogKey key) {
  for (const std::unique_ptr<TControl>& child : control.Children()) {
    if (child->AnswersDialogKey(key)) return child.get();
    if (TControl* found = FindDialogKeyControl(*child, key)) return found;
  }
  return nullptr;
}

}  // namespace

void TForm::SetIcon(HICON icon) {
  icon_ = icon;
  if (Handle() != nullptr) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

TWindowParams TForm::WindowParams() const {
  DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  if (systemMenu_) style |= WS_SYSMENU;
  if (minimizeBox_) style |= WS_MINIMIZEBOX;
  if (maximizeBox_) style |= WS_MAXIMIZEBOX;
  if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin) style |= WS_THICKFRAME;
  if (borderStyle_ == bsDialog) style |= DS_MODALFRAME;
  DWORD exStyle = WS_EX_CONTROLPARENT;
  if (borderStyle_ == bsDialog) exStyle |= WS_EX_DLGMODALFRAME;
  return {nullptr, style, exStyle, 0};
}

RECT TForm::WindowRectangle() const {
  const TWindowParams params = WindowParams();
  RECT area = {0, 0, clientWidth_, clientHeight_};
  AdjustWindowRectEx(&area, params.Style, FALSE, params.ExStyle);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  int left = Left();
  int top = Top();
  if (position_ == poScreenCenter || position_ == poDesktopCenter || position_ == poMainFormCenter ||
      position_ == poOwnerFormCenter) {
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  return {left, top, left + width, top + height};
}

HWND TForm::MakeWindow(HWND owner) {
  const TWindowParams params = WindowParams();
  const RECT place = WindowRectangle();
  return CreateWindowExW(params.ExStyle, ToolkitWindowClass(), Caption().c_str(), params.Style, place.left, place.top,
                         place.right - place.left, place.bottom - place.top, owner, nullptr, GetModuleHandleW(nullptr),
                         this);
}

void TForm::HandleCreated() {
  if (icon_ != nullptr) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
}

void TForm::ApplyChange(TChange change) {
  switch (change) {
    case TChange::kBounds: {
      // The form's own figures are its client size; its place is worked out when it is shown.
      const RECT place = WindowRectangle();
      SetWindowPos(Handle(), nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    case TChange::kVisible:
      ShowWindow(Handle(), Visible() ? SW_SHOW : SW_HIDE);
      break;
    case TChange::kLook: {
      const TWindowParams params = WindowParams();
      SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>(params.Style | (Visible() ? WS_VISIBLE : 0)));
      SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      break;
    }
    default:
      TControl::ApplyChange(change);
      break;
  }
}

TControl* TForm::NextTabStop(const TControl* from, bool backwards) {
  std::vector<TControl*> controls;
  CollectInOrder(*this, controls);
  if (controls.empty()) return nullptr;
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  std::ptrdiff_t start = backwards ? count : -1;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    if (controls[static_cast<std::size_t>(i)] == from) start = i;
  }
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    const std::ptrdiff_t index = ((backwards ? start - step : start + step) % count + count) % count;
    TControl* control = controls[static_cast<std::size_t>(index)];
    if (control->TabStop() && control->CanFocus()) return control;
  }
  return nullptr;
}

bool TForm::HandleTabKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0) return false;
  const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // The focus may lie in a part of a control (the edit box of a combo box): its control is
  // the nearest window up the chain that has one.
  const TControl* focused = nullptr;
  for (HWND window = GetFocus(); window != nullptr && focused == nullptr; window = GetParent(window)) {
    focused = TControl::FromHandle(window);
  }
  if (TControl* next = NextTabStop(focused, backwards)) {
    next->SetFocus();
    next->OnTabFocus();
  }
  return true;
}

void TForm::PressDialogKey(TDialogKey key) {
  TControl* control = FindDialogKeyControl(*this, key);
  if (control != nullptr && control->CanFocus()) control->OnDialogKey();
}

int TForm::ShowModal() {
  closed_ = false;
  modalResult_ = kModalResultNone;
  const HWND owner = Application().OwnerWindow();
  CreateHandle(owner);
  const RECT place = WindowRectangle();
  SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetVisible(true);
  SetForegroundWindow(Handle());
  if (GetFocus() == nullptr || !IsChild(Handle(), GetFocus())) RestoreFocus();

  // The owner is disabled while the window runs, as for any modal window.
  EnableWindow(owner, FALSE);
  const HWND previousModal = Application().ModalWindow();
  Application().SetModalWindow(Handle());
  MSG message;
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The end of the thread's messages was asked for: it is passed on once the window is done.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    if (HandleTabKey(message)) continue;
    if (IsDialogMessageW(Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Application().SetModalWindow(previousModal);
  EnableWindow(owner, TRUE);
  SetVisible(false);
  return modalResult_;
}

void TForm::RestoreFocus() {
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_) && IsWindowVisible(lastFocus_) &&
      IsWindowEnabled(lastFocus_)) {
    ::SetFocus(lastFocus_);
    return;
  }
  if (TControl* first = NextTabStop(nullptr, false)) first->SetFocus();
}

bool TForm::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_ACTIVATE:
      // As a dialog does: the focused control is remembered when another window comes up and
      // gets the focus back when the window is active again.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) lastFocus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        RestoreFocus();
      }
      result = 0;
      return true;
    case WM_SETFOCUS:
      RestoreFocus();
      result = 0;
      return true;
    case WM_CLOSE:
      // The title bar's close box and Alt+F4: the close query decides.
      Close(kModalResultCancel);
      result = 0;
      return true;
    case WM_QUERYENDSESSION:
      // The user logs off or shuts down: the window may end only as the close query allows.
      result = closed_ || Close(kModalResultCancel) ? TRUE : FALSE;
      return true;
    case WM_COMMAND:
      // Enter and Escape, as the dialog keys report them.
      if (LOWORD(wParam) == IDOK) PressDialogKey(TDialogKey::kEnter);
      if (LOWORD(wParam) == IDCANCEL) PressDialogKey(TDialogKey::kEscape);
      result = 0;
      return true;
    case DM_GETDEFID:
      // The default button's window bears the identifier IDOK.
      result = FindDialogKeyControl(*this, TDialogKey::kEnter) != nullptr ? MAKELRESULT(IDOK, DC_HASDEFID) : 0;
      return true;
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(Handle(), &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, SystemColorBrush(kColorDialogFace));
      result = 1;
      return true;
    }
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
      // Pictures with a palette realise it when they paint; they repaint when the palette in
      // use changes.
      if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) == Handle()) return false;
      RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      result = TRUE;
      return true;
    default:
      return false;
  }
}
