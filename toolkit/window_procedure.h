// The toolkit's one window procedure: the link between a window and its control, the dispatch
// of messages to the control's small handlers, and the one place where an error escaping an
// event handler is caught and reported.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>

class TControl;

// The class of the toolkit's own windows (panels, images, forms, the application window),
// registered on first use.
const wchar_t* ToolkitWindowClass();

// Links the window and its control both ways, so that each finds the other.
void AttachWindow(HWND window, TControl& control);
// Unlinks a window that is about to go; its messages then go to Windows' default handling.
void DetachWindow(HWND window);
// The control linked to the window; nullptr for any other window.
TControl* ControlOfWindow(HWND window);

// Shows an error that escaped an event handler: the error, or nullptr for one of unknown kind.
using TErrorReport = std::function<void(const std::exception* error)>;
// From now on escaping errors go to `report`; without one they are dropped. Returns the one
// that was in place.
TErrorReport SetErrorReport(TErrorReport report);

// Runs `handler`; whatever it raises is reported and goes no further. Used wherever Windows
// calls into the toolkit, so that nothing escapes a window procedure.
void RunReportingErrors(const std::function<void()>& handler);

LRESULT CALLBACK ToolkitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
