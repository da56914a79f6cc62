// The application: the process's hidden owner window that carries the taskbar entry.
#pragma once

#include <windows.h>

// The application's owner window, or nullptr while the application does not exist yet.
HWND ApplicationOwnerWindow();
