// The toolkit's one window procedure: the link between a window and its control, the dispatch
// of messages to the control's small handlers, and the one place where an error escaping an
// event handler is caught and reported.
#include "toolkit/window_procedure.h"

#include <utility>

#include "toolkit/control.h"

namespace {

// The window property that holds a window's control; a property, not the window's user data,
// because standard controls of other programs' making may use that.
constexpr wchar_t kControlProperty[] = L"Corvelle.Toolkit.Control";
constexpr wchar_t kWindowClass[] = L"CorvelleToolkitWindow";

TErrorReport& Report() {
  static TErrorReport report;
  return report;
}

// A standard control's message to its parent about itself: notifications and colours.
bool DispatchFromChild(TControl& parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  TControl* child = ControlOfWindow(reinterpret_cast<HWND>(lParam));
  if (child == nullptr) return false;
  switch (message) {
    case WM_COMMAND:
      child->OnNotify(HIWORD(wParam));
      result = 0;
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const HBRUSH brush = parent.OnChildColor(*child, reinterpret_cast<HDC>(wParam));
      if (brush == nullptr) return false;
      result = reinterpret_cast<LRESULT>(brush);
      return true;
    }
    default:
      return false;
  }
}

bool Dispatch(TControl& control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (lParam != 0 && DispatchFromChild(control, message, wParam, lParam, result)) return true;
      break;
    default:
      break;
  }
  return control.OnMessage(message, wParam, lParam, result);
}

}  // namespace

const wchar_t* ToolkitWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ToolkitWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;  // a class that cannot be registered shows up when its window is refused
  return kWindowClass;
}

void AttachWindow(HWND window, TControl& control) {
  SetPropW(window, kControlProperty, &control);
  control.handle_ = window;
}

void DetachWindow(HWND window) { RemovePropW(window, kControlProperty); }

TControl* ControlOfWindow(HWND window) {
  if (window == nullptr) return nullptr;
  return static_cast<TControl*>(GetPropW(window, kControlProperty));
}

TErrorReport SetErrorReport(TErrorReport report) {
  std::swap(Report(), report);
  return report;
}

void RunReportingErrors(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    if (Report()) Report()(&error);
  } catch (...) {
    if (Report()) Report()(nullptr);
  }
}

LRESULT CALLBACK ToolkitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* control = static_cast<TControl*>(creation->lpCreateParams)) AttachWindow(window, *control);
  }
  TControl* control = ControlOfWindow(window);
  if (control == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  bool handled = false;
  LRESULT result = 0;
  RunReportingErrors([&] { handled = Dispatch(*control, message, wParam, lParam, result); });
  return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}
