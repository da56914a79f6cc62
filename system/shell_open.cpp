// Opening a program or a web page through the Windows shell.
#include "system/shell_open.h"

#include <windows.h>
#include <shellapi.h>

#include <utility>

namespace {

TShellOpener& Opener() {
  static TShellOpener opener;
  return opener;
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
