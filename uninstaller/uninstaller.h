// The uninstaller of the Corvelle word processor, started as "cwp.exe -ui" from the Windows list of
// installed programs, or by an administrator as "cwp.exe -ui /S".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs the uninstaller for the command line's parameters (parameters[0] the program, [1] "-ui")
// and returns the process exit code: 0 everything removed, 1 the word processor is running and
// nothing was removed, 2 something stays that was to go (or the user said No, or the copy is
// portable).
std::int32_t RunUninstaller(const std::vector<std::wstring>& parameters);
