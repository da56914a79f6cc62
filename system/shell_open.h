// Opening a program or a web page through the Windows shell.
#pragma once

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
