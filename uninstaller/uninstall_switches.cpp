// The uninstaller's command line: "-ui", then its switches, compared as the system compares.
#include "uninstaller/uninstall_switches.h"

#include <windows.h>

bool SameSwitchName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

bool IsUninstallRequest(const std::vector<std::wstring>& parameters) {
  return IsUninstallRequest(parameters, SameSwitchName);
}

TUninstallSwitches ParseUninstallSwitches(const std::vector<std::wstring>& parameters) {
  return ParseUninstallSwitches(parameters, SameSwitchName);
}
