/* The plainest Win32 window program: one empty window, shown and painted, then a message loop.
   The yardstick for the time from start to a window on screen.

     empty_window.exe [STAMP_FILE]

   With STAMP_FILE, the performance counter at the end of the first paint is written there as
   decimal text, so the launcher's reading can be checked against the real moment. */
#include <windows.h>

#include <stdio.h>

static const wchar_t* stampFile;
static int painted;

static void WriteStamp(void) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  char text[32];
  const int length = snprintf(text, sizeof text, "%lld\n", (long long)now.QuadPart);
  HANDLE file = CreateFileW(stampFile, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  WriteFile(file, text, (DWORD)length, &written, NULL);
  CloseHandle(file);
}

static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      if (!painted && stampFile != NULL) WriteStamp();
      painted = 1;
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)previous, (void)commandLine;
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc > 1) stampFile = argv[1];

  WNDCLASSW windowClass = {0};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"CorvelleBenchEmptyWindow";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Fen\x00eatre vide", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 503, 390, NULL, NULL, instance, NULL);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
