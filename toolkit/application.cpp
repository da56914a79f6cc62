// The application: the process's hidden owner window that carries the taskbar entry.
#include "toolkit/application.h"

HWND ApplicationOwnerWindow() {
  // The owner window is made together with the wizard window; until then boxes have no owner.
  return nullptr;
}
