// The setup's command line: the switch scan over the running process's command line.
#include "app/command_line.h"

#include <windows.h>

#include "system/path_helpers.h"

std::vector<std::wstring> ProgramParameters() {
  const wchar_t* commandLine = GetCommandLineW();
  return SplitCommandLine(commandLine != nullptr ? commandLine : L"");
}

std::optional<std::wstring> DestinationSwitchValue(std::wstring_view parameter) {
  return DestinationSwitchValue(parameter, UpperCase);
}

std::optional<std::wstring> DestinationSwitch(const std::vector<std::wstring>& parameters) {
  return DestinationSwitch(parameters, UpperCase);
}

TSetupSwitches ParseSetupSwitches(const std::vector<std::wstring>& parameters) {
  return ParseSetupSwitches(parameters, UpperCase);
}
