// The setup's command line: the silent switch and the destination switch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits a command line into parameters: blanks (spaces and tabs) separate parameters, double
// quotes group blanks into a parameter and are removed; nothing else is special, so a folder
// such as "C:\Program Files\" keeps its final backslash. Parameter 0 is the program itself.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// The parameters of the running process, parameter 0 included.
std::vector<std::wstring> ProgramParameters();

// True for a parameter that begins with exactly "-S", "/S", "-s" or "/s".
bool IsSilentSwitch(std::wstring_view parameter);

// For a parameter of at least two characters beginning with "-" or "/" whose second character
// is "D" once upper-cased in the user's locale: the rest of the parameter from its third
// character on, possibly empty. Nothing for any other parameter.
std::optional<std::wstring> DestinationSwitchValue(std::wstring_view parameter);

// Sets Silent when any parameter after the program is a silent switch. Nothing clears it.
void ScanSilentSwitch(const std::vector<std::wstring>& parameters);

// Sets DestDir from the destination switches, last to first, so that of several switches the
// first on the command line wins. The value is taken as it is, without any check.
void ScanDestinationSwitch(const std::vector<std::wstring>& parameters);
