// The uninstaller's command line: "-ui", then its switches, compared as the system compares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uninstaller/uninstall_switch_scan.h"

// True when both texts are equal ignoring case, as the system compares ordinally.
bool SameSwitchName(std::wstring_view a, std::wstring_view b);

// IsUninstallRequest under SameSwitchName: the first parameter after the program is "-ui".
bool IsUninstallRequest(const std::vector<std::wstring>& parameters);

// ParseUninstallSwitches under SameSwitchName.
TUninstallSwitches ParseUninstallSwitches(const std::vector<std::wstring>& parameters);
