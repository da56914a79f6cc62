// The current local date and time as a date-time value.
#include "system/local_time.h"

#include <windows.h>

TDateTime LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return EncodeDateTime({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds});
}
