/* Floor (b): inflates the payload's one zlib stream into one buffer, then writes its files. */
#include <windows.h>

#include "floor_files.h"
#include "inflate.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  size_t size = 0;
  const unsigned char* records = InflateFiles(&size);
  return records != NULL && WriteRecords(records, size) ? 0 : 2;
}
