// Where the setup and the word processor load system DLLs from: the Windows system folder only.
#include "system/dll_search.h"

#include <windows.h>

void RestrictDllSearchToSystemFolder() {
  // Looked up rather than imported: a Windows 7 without the 2011 loader update lacks it, and an
  // import of a missing function would stop the program before its first statement. kernel32 is
  // always loaded, so asking for it loads nothing.
  using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  // Through void (*)(): the one function pointer type that converts to any other silently.
  const auto setDefaultDllDirectories =
      reinterpret_cast<TSetDefaultDllDirectories>(reinterpret_cast<void (*)()>(found));
  if (setDefaultDllDirectories != nullptr) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The current folder out of the search as well: all that can be done where the call above
  // is missing, and harmless where it is not.
  SetDllDirectoryW(L"");
}

void PreloadSystemDll(const wchar_t* name) {
  // Never released: it stays loaded for the whole run, which is its purpose.
  LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
