// The setup's command line: the switch scan over the running process's command line.
#pragma once

#include <string>
#include <vector>

#include "app/switch_scan.h"

// The parameters of the running process, parameter 0 included.
std::vector<std::wstring> ProgramParameters();

// The switches of the running process's command line, compared in the user's locale's upper
// case; parameter 0 (the program) not counted.
TSetupSwitches ProgramSwitches();
