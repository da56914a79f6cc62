// Opening a program or a web page through the Windows shell, and starting this program again
// with administrator rights.
#include "system/shell_open.h"

#include <windows.h>
#include <shellapi.h>

#include <utility>
#include <vector>

namespace {

TShellOpener& Opener() {
  static TShellOpener opener;
  return opener;
}

TAdministratorRestarter& Restarter() {
  static TAdministratorRestarter restarter;
  return restarter;
}

}  // namespace

void ShellOpen(const std::wstring& file, int showCommand) {
  if (Opener()) {
    Opener()(file, showCommand);
    return;
  }
  ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, showCommand);
}

TShellOpener SetShellOpener(TShellOpener opener) {
  std::swap(Opener(), opener);
  return opener;
}

DWORD RestartAsAdministrator(const std::wstring& parameters, HWND owner) {
  if (Restarter()) return Restarter()(parameters);
  std::vector<wchar_t> program(32768);
  const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  if (length == 0 || length >= program.size()) return length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
  SHELLEXECUTEINFOW launch = {};
  launch.cbSize = sizeof launch;
  // The call ends only once the new process is there: this one ends right after.
  launch.fMask = SEE_MASK_NOASYNC;
  launch.hwnd = owner;
  launch.lpVerb = L"runas";
  launch.lpFile = program.data();
  launch.lpParameters = parameters.c_str();
  launch.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&launch) ? 0 : GetLastError();
}

TAdministratorRestarter SetAdministratorRestarter(TAdministratorRestarter restarter) {
  std::swap(Restarter(), restarter);
  return restarter;
}
