// The base of every window control: its state, its children, its window and the properties a description sets.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/color.h"

struct TBounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TBounds&, const TBounds&) = default;
};

class TControl;
using TNotifyEvent = std::function<void(TControl* sender)>;

// What a setter changed, so that a window can follow exactly that.
enum class TChange : std::uint8_t {
  kBounds,
  kVisible,
  kEnabled,
  kCaption,
  kChecked,
  kItems,
  kReadOnly,
  kFont,
  kColor,
  kLook,  // how the control draws itself: frames, shapes, stretching
};

// The keys with which a window presses one of its controls wherever the focus is: Enter its
// default button, Escape its cancel button.
enum class TDialogKey : std::uint8_t { kEnter, kEscape };

// How a kind's window is made: a standard Windows class, or the toolkit's own class (nullptr),
// whose one window procedure hands the messages to the control. WS_CHILD, WS_VISIBLE and
// WS_DISABLED follow from the control's state and are added when the window is made.
struct TWindowParams {
  const wchar_t* ClassName = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int Id = 0;  // the control identifier a dialog key looks for (IDOK, IDCANCEL), else 0
};

// A control holds all of its state itself, so it works the same with or without a window:
// a silent run never creates one, and every setter only records the value and then tells the
// window (once there is one) what changed through StateChanged.
class TControl {
 public:
  explicit TControl(std::string name);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return name_; }
  // The kind's name as a window description writes it: "TPanel", "TButton", ...
  virtual const char* KindName() const = 0;

  // ---- Children ----
  TControl* Parent() const { return parent_; }
  // Whether this kind holds other controls (panels and forms do).
  virtual bool AcceptsChildren() const { return false; }
  // Takes `child` into this control, after the children already there: the order of creation
  // is the order of stacking, the later child lying above the earlier one. The parent owns it.
  void InsertChild(std::unique_ptr<TControl> child);
  const std::vector<std::unique_ptr<TControl>>& Children() const { return children_; }
  // The control of that name among the children, their children and so on, searched in
  // creation order; nullptr when there is none. The control itself is not a descendant.
  TControl* FindDescendant(std::string_view name);

  // ---- Position and size, in pixels of the parent's client area ----
  TBounds Bounds() const { return bounds_; }
  void SetBounds(const TBounds& bounds);
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width; }
  int Height() const { return bounds_.Height; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  // Multiplies the position and size of this control and of all its descendants by
  // numerator / denominator, rounding to the nearest pixel (the window description's figures
  // follow the window font this way). Nothing changes when the two are equal.
  virtual void ScaleBy(int numerator, int denominator);

  // ---- Look and state ----
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The text the control shows: the caption of a label, check box, button or window, the text
  // of an edit box, memo or combo box.
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(std::wstring caption);

  // ---- Keyboard focus ----
  // Whether the control can take the focus now: it needs a window, and it and all its
  // parents must be visible and enabled. Always false while no window exists.
  virtual bool CanFocus() const;
  // Gives the control the keyboard focus when it can take it; otherwise does nothing and
  // raises nothing (a silent run moves through pages whose window is never shown).
  void SetFocus();
  bool Focused() const;

  // ---- Window description ----
  // Sets one property from its value as a window description writes it (an integer, true or
  // false, a double-quoted string or an identifier, as toolkit/property_values.h reads them).
  // Returns false, with the control unchanged and `error` saying why (without the control's
  // name, which the caller adds), for a property this kind does not have or a value of the
  // wrong form. Kinds add their own properties and hand the rest to their base.
  virtual bool SetProperty(const std::string& property, const std::string& value, std::string& error);
  // The handler slot of the event of that name ("OnClick"), or nullptr when the kind has no
  // such event.
  virtual TNotifyEvent* EventSlot(std::string_view event);

  // ---- Window ----
  // The control's window, or nullptr while it has none.
  HWND Handle() const { return handle_; }
  // Makes this control's window inside `parent`, then its children's in creation order, each
  // stacked above the ones made before it. Nothing happens for a control that has a window.
  // Throws EIoError with the Windows code when Windows refuses a window.
  virtual void CreateHandle(HWND parent);
  // Destroys the windows of this control and of its children; their state stays.
  void DestroyHandle();
  // The control whose window `window` is; nullptr for any other window.
  static TControl* FromHandle(HWND window);
  // Whether the keyboard's Tab key stops at this control.
  virtual bool TabStop() const { return false; }
  // The Tab key has just given the control the focus; a text box selects its whole text, as a
  // dialog's Tab does. The base does nothing.
  virtual void OnTabFocus() {}
  // Whether the window's dialog key presses this control: true for the window's default button
  // (Enter) and cancel button (Escape); the base answers false.
  virtual bool AnswersDialogKey(TDialogKey) const { return false; }
  // Presses the control as its dialog key does (a button's click); the window calls it only
  // when the control can take the focus. The base does nothing.
  virtual void OnDialogKey() {}

  // ---- Notifications from the window, dispatched by the toolkit's window procedure ----
  // A standard control's notification code (WM_COMMAND from it to its parent).
  virtual void OnNotify(WORD code);
  // The colours for drawing a child standard control on this control's background: sets the
  // text colour and mode on `dc` and returns the brush, or nullptr for the system's.
  virtual HBRUSH OnChildColor(TControl& child, HDC dc);
  // Prepares `dc` for Windows to draw the control's standard window on a parent whose
  // background is `parentBrush` of `parentColor`, and returns the brush of the control's
  // background, or nullptr for the system's. The base stands on the parent's background.
  virtual HBRUSH PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const;
  // A message to a window of the toolkit's own class; true with `result` when handled.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  // Called by every setter after a value really changed (never when it was set to what it
  // already was): a control with a window applies the change to it.
  virtual void StateChanged(TChange change);

  // Sets `field` to `value` and reports the change, unless they are already equal.
  template <class V>
  void UpdateState(V& field, V value, TChange change) {
    if (field == value) return;
    field = std::move(value);
    StateChanged(change);
  }

  // How this kind's window is made.
  virtual TWindowParams WindowParams() const = 0;
  // Applies one change of state to the existing window. The base applies bounds, visibility,
  // enabled state, caption and font; kinds apply their own and hand the rest to the base.
  virtual void ApplyChange(TChange change);
  // Brings a window just made up to the control's whole state, beyond what the creation
  // itself gave it (font, check, items, read-only...).
  virtual void HandleCreated();
  // The font of the control's window: the system's message font unless a kind says else.
  virtual HFONT WindowFont() const;
  // Draws the whole control into `dc`, for a kind whose window is of the toolkit's own class
  // and paints itself; the base draws nothing and leaves the painting to Windows.
  virtual void Paint(HDC dc);
  virtual bool PaintsItself() const { return false; }
  // Makes the window again, for a state Windows fixes when a window is made (styles of edit
  // and combo boxes); the control keeps its place among its siblings.
  void RecreateHandle();
  // The brush of the parent's background behind this control's window, as the parent gives it
  // to its standard controls.
  HBRUSH ParentBackgroundBrush(HDC dc) const;
  // Records a caption the window reports (the user typed it), without telling the window back.
  void TakeCaptionFromWindow(std::wstring caption) { caption_ = std::move(caption); }
  // Makes the control's own window inside `parent`, without its children; the base makes a
  // child window as WindowParams describes. Returns nullptr when Windows refuses.
  virtual HWND MakeWindow(HWND parent);

  // The "Caption" or "Text" property of the kinds that show a text.
  bool SetTextProperty(const std::string& value, std::string& error);

  // The default size of a kind, set by its constructor before any description is read.
  void SetDefaultSize(int width, int height) {
    bounds_.Width = width;
    bounds_.Height = height;
  }
  void SetDefaultVisible(bool visible) { visible_ = visible; }

  // Scales the children only; for a window whose own place is not a design figure.
  void ScaleChildrenBy(int numerator, int denominator);

 private:
  std::string name_;
  TControl* parent_ = nullptr;
  std::vector<std::unique_ptr<TControl>> children_;
  TBounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  std::wstring caption_;
  HWND handle_ = nullptr;

  friend void AttachWindow(HWND window, TControl& control);
};
