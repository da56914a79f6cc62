// The setup's switch scan in plain C++: the command line's text in, the switches out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/destination_folders.h"

// Upper-cases a text the way the user's locale does; the Windows program hands in the system's
// own mapping, so that the scan itself needs no Windows header.
using TUpperCase = std::wstring (*)(std::wstring_view text);

// Splits a command line into parameters: blanks (spaces and tabs) separate parameters, double
// quotes group blanks into a parameter and are removed; nothing else is special, so a folder
// such as "C:\Program Files\" keeps its final backslash. Parameter 0 is the program itself.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// True for a parameter that begins with exactly "-S", "/S", "-s" or "/s".
bool IsSilentSwitch(std::wstring_view parameter);

// For a parameter of at least two characters beginning with "-" or "/" whose second character
// is "D" once upper-cased by `upperCase`: the rest of the parameter from its third character
// on, possibly empty. Nothing for any other parameter.
std::optional<std::wstring> DestinationSwitchValue(std::wstring_view parameter, TUpperCase upperCase);

// For a parameter beginning with "-LOG=" or "/LOG=", "LOG" in any case: the rest of the
// parameter, the diagnostic log file, possibly empty. Nothing for any other parameter. Such a
// parameter is neither a silent nor a destination switch, whatever its path holds.
std::optional<std::wstring> LogSwitchValue(std::wstring_view parameter);

// For exactly "/ALLUSERS" or "/CURRENTUSER" (also with "-", the name in any case of its ASCII
// letters): the installation's scope it asks for. Nothing for any other parameter.
std::optional<TInstallScope> ScopeSwitchValue(std::wstring_view parameter);

// The scope the first scope switch after the program asks for; nothing when there is none.
std::optional<TInstallScope> ScopeSwitch(const std::vector<std::wstring>& parameters);

// The value of the first destination switch after the program; nothing when there is none.
std::optional<std::wstring> DestinationSwitch(const std::vector<std::wstring>& parameters, TUpperCase upperCase);

// The diagnostic log file of the first log switch after the program; nothing when there is none.
std::optional<std::wstring> LogSwitch(const std::vector<std::wstring>& parameters);

// The switches of the setup's command line, read once at start and handed to who needs them.
struct TSetupSwitches {
  bool Silent = false;                      // any parameter after the program is a silent switch
  std::optional<std::wstring> Destination;  // DestinationSwitch: taken as it is, without any check
  std::optional<std::wstring> LogFile;      // LogSwitch
  std::optional<TInstallScope> Scope;       // ScopeSwitch
};

// The switches of `parameters`, parameter 0 (the program) not counted.
TSetupSwitches ParseSetupSwitches(const std::vector<std::wstring>& parameters, TUpperCase upperCase);

// The switches of a whole command line: SplitCommandLine, then ParseSetupSwitches.
TSetupSwitches ScanSetupSwitches(std::wstring_view commandLine, TUpperCase upperCase);

// The parameters that start the setup again for an installation for all users with the choices
// made so far: "/D" and the destination when there is one, "/ALLUSERS", then "/LOG=" and the
// log file when there is one. Each is quoted whole, so that a blank inside stays inside: the
// scan reads the same switches back. A destination or log file holding a double quote, which
// no Windows path does and which would end the quoting early, is not handed on.
std::wstring AllUsersRestartParameters(const std::optional<std::wstring>& destination,
                                       const std::optional<std::wstring>& logFile);
