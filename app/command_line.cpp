// The setup's command line: the switch scan over the running process's command line.
#include "app/command_line.h"

#include <windows.h>

#include "system/path_helpers.h"

std::vector<std::wstring> ProgramParameters() {
  const wchar_t* commandLine = GetCommandLineW();
  return SplitCommandLine(commandLine != nullptr ? commandLine : L"");
}

TSetupSwitches ProgramSwitches() { return ParseSetupSwitches(ProgramParameters(), UpperCase); }
