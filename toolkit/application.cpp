// The application: the owner window that carries the taskbar entry, its title and icon, and the window shown modally.
#include "toolkit/application.h"

#include "toolkit/message_fonts.h"
#include "toolkit/text_measure.h"
#include "toolkit/window_procedure.h"

TApplication::TApplication() : TControl("Application") {}

TWindowParams TApplication::WindowParams() const {
  return {nullptr, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0};
}

HWND TApplication::MakeWindow(HWND) {
  // A top-level window of no size in the middle of the screen: it is never seen, only its
  // taskbar entry is.
  const int left = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int top = GetSystemMetrics(SM_CYSCREEN) / 2;
  return CreateWindowExW(0, ToolkitWindowClass(), Caption().c_str(), WindowParams().Style, left, top, 0, 0, nullptr,
                         nullptr, GetModuleHandleW(nullptr), this);
}

void TApplication::HandleCreated() {
  if (icon_ != nullptr) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
}

void TApplication::ApplyChange(TChange change) {
  // The owner window keeps no size and no place of its own; its title and icon are all it shows.
  if (change == TChange::kCaption) SetWindowTextW(Handle(), Caption().c_str());
}

void TApplication::SetIcon(HICON icon) {
  icon_ = icon;
  if (Handle() != nullptr) SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

HWND TApplication::OwnerWindow() {
  if (Handle() == nullptr) CreateHandle(nullptr);
  return Handle();
}

void TApplication::ShowTaskbarEntry() {
  SetWindowPos(OwnerWindow(), nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int TApplication::DigitHeight() {
  if (digitHeight_ != 0) return digitHeight_;
  const int height = MeasureText(L"0", MessageFont()).Height;
  // Without a measure the figures stay as designed.
  digitHeight_ = height > 0 ? height : 13;
  return digitHeight_;
}

TApplication& Application() {
  // Left to the end of the process, like the windows it owns.
  static TApplication* application = new TApplication();
  return *application;
}

HWND ApplicationOwnerWindow() {
  const HWND modal = Application().ModalWindow();
  return modal != nullptr ? modal : Application().Handle();
}
