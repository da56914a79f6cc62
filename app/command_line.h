// The setup's command line: the switch scan over the running process's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/switch_scan.h"

// The parameters of the running process, parameter 0 included.
std::vector<std::wstring> ProgramParameters();

// DestinationSwitchValue with the user's locale's upper case.
std::optional<std::wstring> DestinationSwitchValue(std::wstring_view parameter);

// DestinationSwitch with the user's locale's upper case.
std::optional<std::wstring> DestinationSwitch(const std::vector<std::wstring>& parameters);

// ParseSetupSwitches with the user's locale's upper case: the switches of `parameters`,
// parameter 0 (the program) not counted.
TSetupSwitches ParseSetupSwitches(const std::vector<std::wstring>& parameters);
