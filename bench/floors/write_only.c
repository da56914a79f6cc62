/* Floor (a): writes the payload's files from an uncompressed copy carried in the program. */
#include <windows.h>

#include "floor_files.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  size_t size = 0;
  const unsigned char* records = FilesResource(&size);
  return records != NULL && WriteRecords(records, size) ? 0 : 2;
}
