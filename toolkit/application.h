// The application: the owner window that carries the taskbar entry, its title and icon, and the window shown modally.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/control.h"

class TApplication : public TControl {
 public:
  static constexpr const char kKindName[] = "TApplication";
  TApplication();
  const char* KindName() const override { return kKindName; }

  // The title of the taskbar entry (the control's Caption).
  void SetTitle(std::wstring title) { SetCaption(std::move(title)); }
  // The big icon of the taskbar entry and of the windows that ask for the application's.
  HICON Icon() const { return icon_; }
  void SetIcon(HICON icon);

  // The owner window, made on first use: a window of no size, so that only its taskbar entry
  // shows once it is shown.
  HWND OwnerWindow();
  // Shows the taskbar entry without moving, sizing or activating the owner window and without
  // changing its place among the windows.
  void ShowTaskbarEntry();

  // The height in pixels of the digit zero in the message font, measured once: the window
  // descriptions' figures are for 13 and are scaled by this over 13.
  int DigitHeight();

  // The window shown modally now, which owns the messages shown meanwhile; nullptr for none.
  HWND ModalWindow() const { return modalWindow_; }
  void SetModalWindow(HWND window) { modalWindow_ = window; }

 protected:
  TWindowParams WindowParams() const override;
  HWND MakeWindow(HWND parent) override;
  void HandleCreated() override;
  void ApplyChange(TChange change) override;

 private:
  HICON icon_ = nullptr;
  int digitHeight_ = 0;
  HWND modalWindow_ = nullptr;
};

// The one application of the process.
TApplication& Application();

// The window that owns a message shown now: the window shown modally, else the application's
// owner window, or nullptr while neither exists.
HWND ApplicationOwnerWindow();
