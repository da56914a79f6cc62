// A top-level window: the root of its controls, with a modal result and a close query.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "toolkit/control.h"

// A window description that cannot be loaded, or a control asked of a window by a name it
// does not hold or as a kind it is not.
class EFormError : public EIoError {
 public:
  explicit EFormError(const std::string& message) : EIoError(message, 0) {}
};

// The window's border: none, fixed (single or dialog) or resizable. A description may name
// every value, but the window honours only the frame: it always has a title bar, so bsNone
// draws as bsSingle, and it is never a tool window, so bsToolWindow draws as bsSingle and
// bsSizeToolWin as bsSizeable.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Where the window appears each time it is shown: poDesigned at its Left and Top, the four
// centred values in the middle of the primary screen. A description may name every value, but
// only those two places exist: poDefault takes Left and Top as poDesigned does (Windows is not
// asked for a place of its own), and poDesktopCenter, poMainFormCenter and poOwnerFormCenter
// centre on the primary screen as poScreenCenter does, not on the whole desktop or over another
// window.
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };

// Modal results, as Windows numbers its dialog answers (IDOK, IDCANCEL).
constexpr int kModalResultNone = 0;
constexpr int kModalResultOk = 1;
constexpr int kModalResultCancel = 2;

class TForm : public TControl {
 public:
  static constexpr const char kKindName[] = "TForm";
  using TFormBorderStyle = ::TFormBorderStyle;
  using enum ::TFormBorderStyle;
  using TPosition = ::TPosition;
  using enum ::TPosition;

  // A window not shown yet (Visible is false).
  explicit TForm(std::string name);
  const char* KindName() const override { return kKindName; }
  bool AcceptsChildren() const override { return true; }

  // ---- Closing ----
  // 0 none, 1 OK, 2 Cancel.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int modalResult) { modalResult_ = modalResult; }
  // Asks the window to close with `modalResult`: sets the modal result, then runs
  // OnCloseQuery (a window without one closes). When it answers false the modal result goes
  // back to 0 and the window stays; otherwise the window is closed (Closed, and hidden).
  // Returns whether it closed. A window already closed stays closed and asks nothing.
  bool Close(int modalResult);
  // Asked before the window closes; clearing `canClose` keeps it open.
  std::function<void(TControl* sender, bool& canClose)> OnCloseQuery;
  bool Closed() const { return closed_; }

  // ---- Look ----
  // The size of the area inside the border and title bar, where the controls lie.
  int ClientWidth() const { return clientWidth_; }
  void SetClientWidth(int width) { UpdateState(clientWidth_, width, TChange::kBounds); }
  int ClientHeight() const { return clientHeight_; }
  void SetClientHeight(int height) { UpdateState(clientHeight_, height, TChange::kBounds); }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle style) { UpdateState(borderStyle_, style, TChange::kLook); }
  // The title bar's system menu (with the close box) and its minimise and maximise boxes.
  bool SystemMenu() const { return systemMenu_; }
  void SetSystemMenu(bool shown) { UpdateState(systemMenu_, shown, TChange::kLook); }
  bool MinimizeBox() const { return minimizeBox_; }
  void SetMinimizeBox(bool shown) { UpdateState(minimizeBox_, shown, TChange::kLook); }
  bool MaximizeBox() const { return maximizeBox_; }
  void SetMaximizeBox(bool shown) { UpdateState(maximizeBox_, shown, TChange::kLook); }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { UpdateState(position_, position, TChange::kLook); }
  // The big icon of the title bar; none unless set.
  void SetIcon(HICON icon);

  // ---- Modal run ----
  // Makes the window (owned by the application's window), places it, shows it and runs the
  // messages of the thread until the window closes; returns the modal result. Tab and
  // Shift+Tab move the focus through the controls in the order of the description, Enter
  // presses the default button, Escape the cancel button, Alt and an underlined letter the
  // control of that access key; the close box and the end of the Windows session go through
  // the close query. The window stays made until the form goes.
  int ShowModal();

  // The first control of the window that the Tab key stops at after `from` (or before it when
  // `backwards`), in the order of the description, going round; nullptr when none can take the
  // focus. Controls that are hidden or disabled, or inside one that is, are passed over.
  TControl* NextTabStop(const TControl* from, bool backwards);

  // Scales the client size and every control of the window; the window's own place on the
  // screen is not a design figure and stays.
  void ScaleBy(int numerator, int denominator) override;

  // The control of that name anywhere in the window, as a T. Throws EFormError when the
  // window holds no control of that name or when it is of another kind.
  template <class T>
  T& Control(std::string_view name) {
    TControl* control = FindDescendant(name);
    if (control == nullptr) ThrowMissingControl(name);
    T* typed = dynamic_cast<T*>(control);
    if (typed == nullptr) {
      if constexpr (requires { T::kKindName; }) {
        ThrowWrongKind(*control, T::kKindName);
      } else {
        ThrowWrongKind(*control, "the kind asked for");
      }
    }
    return *typed;
  }

  // Caption, ClientWidth, ClientHeight, BorderStyle, SystemMenu, MinimizeBox, MaximizeBox,
  // Position and the common ones.
  bool SetProperty(const std::string& property, const std::string& value, std::string& error) override;

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  TWindowParams WindowParams() const override;
  HWND MakeWindow(HWND owner) override;
  void HandleCreated() override;
  void ApplyChange(TChange change) override;

 private:
  // The window's outer size for the client size, and its place centred on the primary screen.
  RECT WindowRectangle() const;
  // Moves the focus as Tab or Shift+Tab does; false when the key is not Tab.
  bool HandleTabKey(const MSG& message);
  // Presses the control that `key` presses (the default or the cancel button), when it can
  // take the focus.
  void PressDialogKey(TDialogKey key);
  // Gives the focus back to the control that had it before the window went inactive (a message
  // box came up), or to the first control the Tab key stops at.
  void RestoreFocus();

  [[noreturn]] void ThrowMissingControl(std::string_view name) const;
  [[noreturn]] void ThrowWrongKind(const TControl& control, std::string_view wantedKind) const;

  int modalResult_ = kModalResultNone;
  bool closed_ = false;
  int clientWidth_ = 0;
  int clientHeight_ = 0;
  TFormBorderStyle borderStyle_ = bsSizeable;
  bool systemMenu_ = true;
  bool minimizeBox_ = true;
  bool maximizeBox_ = true;
  TPosition position_ = poDesigned;
  HICON icon_ = nullptr;
  HWND lastFocus_ = nullptr;  // the control that had the focus when the window went inactive
};
