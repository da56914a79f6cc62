/* Starts a window program and says when its window is on screen, measured inside Windows.

     launcher.exe idle|poll PROGRAM [ARGUMENT]

   idle: waits with WaitForInputIdle, which returns once the program's message loop first
         waits for input, that is after its first paint;
   poll: a check on "idle": while waiting as above, a second thread looks every millisecond
         for a shown top-level window of the program. The window is shown before it is
         painted, so "shown" must come before "ready"; the polling slows the start a little.
   Prints "start", "shown" (poll only) and "ready" (performance counter values) and
   "frequency", one per line; the program is left running. With the output redirected, the
   program inherits it: read it once the launcher has ended, not at the end of the stream.
   Exit code 1 when the program could not be started or showed nothing within 60 seconds. */
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

static DWORD childId;

static BOOL CALLBACK FindShownWindow(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  RECT bounds;
  if (process == childId && IsWindowVisible(window) && GetWindowRect(window, &bounds) && bounds.right > bounds.left &&
      bounds.bottom > bounds.top) {
    *(BOOL*)found = TRUE;
    return FALSE;
  }
  return TRUE;
}

static HANDLE childProcess;
static LARGE_INTEGER shownAt;

/* The polling thread: 1 once a shown window was seen (its moment in shownAt), 0 when the
   program ended first. */
static DWORD WINAPI PollForWindow(void* unused) {
  (void)unused;
  for (;;) {
    BOOL found = FALSE;
    EnumWindows(FindShownWindow, (LPARAM)&found);
    if (found) {
      QueryPerformanceCounter(&shownAt);
      return 1;
    }
    if (WaitForSingleObject(childProcess, 1) == WAIT_OBJECT_0) return 0;
  }
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fputs("usage: launcher.exe idle|poll PROGRAM [ARGUMENT]\n", stderr);
    return 1;
  }
  const BOOL poll = wcscmp(argv[1], L"poll") == 0;
  wchar_t commandLine[2048];
  swprintf(commandLine, 2048, L"\"%ls\"%ls%ls", argv[2], argc > 3 ? L" " : L"", argc > 3 ? argv[3] : L"");

  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  LARGE_INTEGER frequency, start, ready;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &child)) {
    fprintf(stderr, "launcher: cannot start the program (error %lu)\n", GetLastError());
    return 1;
  }
  childId = child.dwProcessId;
  childProcess = child.hProcess;
  HANDLE poller = poll ? CreateThread(NULL, 0, PollForWindow, NULL, 0, NULL) : NULL;
  BOOL shown = WaitForInputIdle(child.hProcess, 60000) == 0;
  QueryPerformanceCounter(&ready);
  DWORD polled = 0;
  if (poller != NULL) {
    WaitForSingleObject(poller, 60000);
    GetExitCodeThread(poller, &polled);
    shown = shown && polled == 1;
  }
  /* WaitForInputIdle also returns at once for a program that has ended (one whose window
     Windows refused, say): only a program that is still running with a window counts. */
  if (shown) {
    BOOL found = FALSE;
    EnumWindows(FindShownWindow, (LPARAM)&found);
    shown = found && WaitForSingleObject(child.hProcess, 0) == WAIT_TIMEOUT;
  }
  if (!shown) {
    fputs("launcher: the program showed no window\n", stderr);
    return 1;
  }
  printf("start %lld\n", (long long)start.QuadPart);
  if (poll) printf("shown %lld\n", (long long)shownAt.QuadPart);
  printf("ready %lld\nfrequency %lld\n", (long long)ready.QuadPart, (long long)frequency.QuadPart);
  return 0;
}
