// Opening a program or a web page through the Windows shell, and starting this program again
// with administrator rights.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Opens `file` (a program or an address) with the shell's "open" verb, no parameters, no
// working folder and no owner window, shown with `showCommand`. The result is not examined.
void ShellOpen(const std::wstring& file, int showCommand);

// Something that stands in for the shell, so tests can see what would have been opened.
using TShellOpener = std::function<void(const std::wstring& file, int showCommand)>;

// From now on ShellOpen calls `opener`; an empty opener brings the shell back. Returns the
// opener that was in place.
TShellOpener SetShellOpener(TShellOpener opener);

// Starts this program again with `parameters` through the shell's "runas" verb, so that Windows
// first asks for an administrator's consent, in front of `owner`. Returns 0 once the new
// process has started, else Windows' reason: ERROR_CANCELLED when the person refused.
DWORD RestartAsAdministrator(const std::wstring& parameters, HWND owner);

// Something that stands in for that restart, so tests can see what it was asked and answer it.
using TAdministratorRestarter = std::function<DWORD(const std::wstring& parameters)>;

// From now on RestartAsAdministrator calls `restarter`; an empty one brings the shell back.
// Returns the restarter that was in place.
TAdministratorRestarter SetAdministratorRestarter(TAdministratorRestarter restarter);
