// The uninstaller's switch scan in plain C++: the parameters after "-ui" in, its switches out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// True when both texts are equal code unit by code unit once upper-cased, whatever the user's
// locale; the Windows program hands in the system's own ordinal comparison, so that the scan
// itself needs no Windows header.
using TSameSwitchName = bool (*)(std::wstring_view a, std::wstring_view b);

// What the uninstaller was asked to do.
struct TUninstallSwitches {
  bool Silent = false;   // "/S": no question, no message; the outcome is the exit code
  std::wstring LogPath;  // "/LOG=<file>": the diagnostic log; empty for none
  // Given only to the temporary copy that the installed program starts: the installed program
  // ("/FROM=<path>"), and the handles it passed down ("/HANDOFF=<pipe>:<process>"), through which
  // the copy reports the outcome and waits for the installed program to end.
  std::wstring From;
  std::uintptr_t OutcomePipe = 0;
  std::uintptr_t StartingProcess = 0;
  std::vector<std::wstring> Unknown;  // parameters that mean nothing to the uninstaller, kept for the log
};

// True when the first parameter after the program asks for the uninstaller ("-ui", any case
// under `same`).
bool IsUninstallRequest(const std::vector<std::wstring>& parameters, TSameSwitchName same);

// The switches after "-ui" (parameters[0] is the program, parameters[1] "-ui"), as Windows split
// the command line. "/S" and "-S", "/LOG=" and "-LOG=" in any case under `same`; a later switch
// overrides an earlier one.
TUninstallSwitches ParseUninstallSwitches(const std::vector<std::wstring>& parameters, TSameSwitchName same);

// The command line that starts the temporary copy `copy` for the installed program `from`, with
// the switches the user gave and the handles to pass down.
std::wstring TemporaryCopyCommandLine(const std::wstring& copy, const std::wstring& from,
                                      const TUninstallSwitches& switches, std::uintptr_t outcomePipe,
                                      std::uintptr_t startingProcess);

// The switches as the diagnostic log names them (UTF-8).
std::string DescribeSwitches(const TUninstallSwitches& switches);
