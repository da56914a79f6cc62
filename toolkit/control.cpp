// The base of every window control: its state, its children, its window and the properties a description sets.
#include "toolkit/control.h"

#include <cassert>

#include "base/errors.h"
#include "toolkit/message_fonts.h"
#include "toolkit/property_values.h"
#include "toolkit/window_procedure.h"

TControl::TControl(std::string name) : name_(std::move(name)) {}

TControl::~TControl() { DestroyHandle(); }

void TControl::InsertChild(std::unique_ptr<TControl> child) {
  assert(child != nullptr && child->parent_ == nullptr);
  assert(AcceptsChildren());
  child->parent_ = this;
  children_.push_back(std::move(child));
}

TControl* TControl::FindDescendant(std::string_view name) {
  for (const std::unique_ptr<TControl>& child : children_) {
    if (child->name_ == name) return child.get();
    if (TControl* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

void TControl::SetBounds(const TBounds& bounds) { UpdateState(bounds_, bounds, TChange::kBounds); }
void TControl::SetLeft(int left) { UpdateState(bounds_.Left, left, TChange::kBounds); }
void TControl::SetTop(int top) { UpdateState(bounds_.Top, top, TChange::kBounds); }
void TControl::SetWidth(int width) { UpdateState(bounds_.Width, width, TChange::kBounds); }
void TControl::SetHeight(int height) { UpdateState(bounds_.Height, height, TChange::kBounds); }

void TControl::ScaleBy(int numerator, int denominator) {
  assert(numerator > 0 && denominator > 0);
  if (numerator == denominator) return;
  // MulDiv rounds to the nearest pixel, halves away from zero.
  SetBounds({MulDiv(bounds_.Left, numerator, denominator), MulDiv(bounds_.Top, numerator, denominator),
             MulDiv(bounds_.Width, numerator, denominator), MulDiv(bounds_.Height, numerator, denominator)});
  ScaleChildrenBy(numerator, denominator);
}

void TControl::ScaleChildrenBy(int numerator, int denominator) {
  if (numerator == denominator) return;
  for (const std::unique_ptr<TControl>& child : children_) child->ScaleBy(numerator, denominator);
}

void TControl::SetVisible(bool visible) { UpdateState(visible_, visible, TChange::kVisible); }
void TControl::SetEnabled(bool enabled) { UpdateState(enabled_, enabled, TChange::kEnabled); }
void TControl::SetCaption(std::wstring caption) { UpdateState(caption_, std::move(caption), TChange::kCaption); }

bool TControl::CanFocus() const {
  if (handle_ == nullptr) return false;
  for (const TControl* control = this; control != nullptr; control = control->parent_) {
    if (!control->visible_ || !control->enabled_) return false;
  }
  return true;
}

void TControl::SetFocus() {
  if (!CanFocus()) return;
  ::SetFocus(handle_);
}

bool TControl::Focused() const { return handle_ != nullptr && ::GetFocus() == handle_; }

bool TControl::SetProperty(const std::string& property, const std::string& value, std::string& error) {
  if (property == "Left") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetLeft(v); });
  if (property == "Top") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetTop(v); });
  if (property == "Width") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetWidth(v); });
  if (property == "Height") return ApplyValue(ParseIntegerValue, value, error, [this](int v) { SetHeight(v); });
  if (property == "Visible") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetVisible(v); });
  if (property == "Enabled") return ApplyValue(ParseBooleanValue, value, error, [this](bool v) { SetEnabled(v); });
  error = "unknown property";
  return false;
}

TNotifyEvent* TControl::EventSlot(std::string_view) { return nullptr; }

// ---- Window ----

void TControl::StateChanged(TChange change) {
  if (handle_ != nullptr) ApplyChange(change);
}

HWND TControl::MakeWindow(HWND parent) {
  const TWindowParams params = WindowParams();
  DWORD style = params.Style | WS_CHILD | WS_CLIPSIBLINGS;
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  const wchar_t* className = params.ClassName != nullptr ? params.ClassName : ToolkitWindowClass();
  // The toolkit's own windows find their control from the creation parameter as soon as their
  // first message arrives; standard controls are attached once they exist.
  return CreateWindowExW(params.ExStyle, className, caption_.c_str(), style, bounds_.Left, bounds_.Top, bounds_.Width,
                         bounds_.Height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(params.Id)),
                         GetModuleHandleW(nullptr), this);
}

void TControl::CreateHandle(HWND parent) {
  if (handle_ != nullptr) return;
  const HWND window = MakeWindow(parent);
  if (window == nullptr) throw EIoError("Windows refused the window of \"" + name_ + "\"", GetLastError());
  AttachWindow(window, *this);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont()), FALSE);
  HandleCreated();
  // Each child is stacked above the ones made before it, so where siblings overlap the later
  // one is seen, as the window description lays them out.
  for (const std::unique_ptr<TControl>& child : children_) {
    child->CreateHandle(handle_);
    SetWindowPos(child->handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TControl::DestroyHandle() {
  for (const std::unique_ptr<TControl>& child : children_) child->DestroyHandle();
  if (handle_ == nullptr) return;
  const HWND window = handle_;
  DetachWindow(window);
  handle_ = nullptr;
  DestroyWindow(window);
}

TControl* TControl::FromHandle(HWND window) { return ControlOfWindow(window); }

void TControl::ApplyChange(TChange change) {
  switch (change) {
    case TChange::kBounds:
      SetWindowPos(handle_, nullptr, bounds_.Left, bounds_.Top, bounds_.Width, bounds_.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case TChange::kVisible:
      ShowWindow(handle_, visible_ ? SW_SHOWNA : SW_HIDE);
      break;
    case TChange::kEnabled:
      EnableWindow(handle_, enabled_);
      break;
    case TChange::kCaption:
      SetWindowTextW(handle_, caption_.c_str());
      break;
    case TChange::kFont:
      SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont()), TRUE);
      break;
    case TChange::kColor:
    case TChange::kLook:
      InvalidateRect(handle_, nullptr, TRUE);
      break;
    case TChange::kChecked:
    case TChange::kItems:
    case TChange::kReadOnly:
      break;  // the kinds that have them apply them
  }
}

void TControl::HandleCreated() {}

HBRUSH TControl::ParentBackgroundBrush(HDC dc) const {
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
      GetParent(handle_), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(handle_)));
  return brush != nullptr ? brush : SystemColorBrush(kColorDialogFace);
}

HFONT TControl::WindowFont() const { return MessageFont(); }

void TControl::OnNotify(WORD) {}

HBRUSH TControl::OnChildColor(TControl&, HDC) { return nullptr; }

HBRUSH TControl::PrepareDrawing(HDC dc, HBRUSH parentBrush, COLORREF parentColor) const {
  SetBkMode(dc, TRANSPARENT);
  SetBkColor(dc, parentColor);
  return parentBrush;
}

void TControl::Paint(HDC) {}

void TControl::RecreateHandle() {
  if (handle_ == nullptr) return;
  const HWND parent = GetParent(handle_);
  const HWND above = GetWindow(handle_, GW_HWNDPREV);  // the sibling stacked just above it
  DestroyHandle();
  CreateHandle(parent);
  SetWindowPos(handle_, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool TControl::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (!PaintsItself()) return false;
  switch (message) {
    case WM_ERASEBKGND:
      result = 1;  // the whole area is drawn in WM_PAINT, without flicker
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(handle_, &paint);
      Paint(dc);
      EndPaint(handle_, &paint);
      result = 0;
      return true;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      result = 0;
      return true;
    default:
      return false;
  }
}

bool TControl::SetTextProperty(const std::string& value, std::string& error) {
  return ApplyValue(ParseStringValue, value, error, [this](std::wstring text) { SetCaption(std::move(text)); });
}
