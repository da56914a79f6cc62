// Loads each DLL named on the command line by its bare name, as a program that leaves the DLL
// search as it is, and prints where each one came from: run from the folder of the planted
// DLLs, it shows that Wine would take them from there.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    const HMODULE module = LoadLibraryW(argv[i]);
    wchar_t path[MAX_PATH] = L"";
    if (module != nullptr) GetModuleFileNameW(module, path, MAX_PATH);
    std::wprintf(L"%ls: %ls\n", argv[i], module != nullptr ? path : L"not loaded");
  }
  return 0;
}
