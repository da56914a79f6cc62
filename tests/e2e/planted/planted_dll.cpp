// A DLL planted beside the setup under the name of a system DLL: when anything loads it, it
// leaves the marker file "<its own path>.loaded" beside itself. It exports nothing and does
// nothing else, so a program that loaded it in place of the real DLL fails on its first call.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  constexpr wchar_t kSuffix[] = L".loaded";
  wchar_t marker[MAX_PATH + sizeof kSuffix / sizeof kSuffix[0]];
  const DWORD length = GetModuleFileNameW(module, marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcpyW(marker + length, kSuffix);
  // Only kernel32 here: the loader lock is held, and the marker's existence is the message.
  const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}
