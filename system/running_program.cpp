// Whether the Corvelle word processor is running, as other programs find it.
#include "system/running_program.h"

#include <windows.h>

namespace {

BOOL CALLBACK FindWordProcessor(HWND window, LPARAM found) {
  if (GetPropW(window, kWordProcessorProperty) != nullptr) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool IsWordProcessorRunning() {
  bool found = false;
  EnumWindows(FindWordProcessor, reinterpret_cast<LPARAM>(&found));
  return found;
}
