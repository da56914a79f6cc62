/* Keeps a benchmark prefix awake: brings up what every Windows session has (the desktop
   window, COM), says "ready" on its standard output and then waits for ever, so that the
   programs measured afterwards find Wine's services already running. */
#include <windows.h>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)previous, (void)commandLine, (void)show;
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  /* A window, even a hidden one, makes Wine start the desktop process. */
  CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, NULL, NULL, instance, NULL);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "ready\n", 6, &written, NULL);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
