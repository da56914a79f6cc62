// The setup's command line: the silent switch and the destination switch.
#include "app/command_line.h"

#include <windows.h>

#include "install/installation.h"
#include "system/path_helpers.h"

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
  std::vector<std::wstring> parameters;
  std::size_t i = 0;
  const auto isBlank = [](wchar_t ch) { return ch == L' ' || ch == L'\t'; };
  while (true) {
    while (i < commandLine.size() && isBlank(commandLine[i])) ++i;
    if (i >= commandLine.size()) break;
    std::wstring parameter;
    bool quoted = false;
    for (; i < commandLine.size() && (quoted || !isBlank(commandLine[i])); ++i) {
      if (commandLine[i] == L'"') {
        quoted = !quoted;
      } else {
        parameter.push_back(commandLine[i]);
      }
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

std::vector<std::wstring> ProgramParameters() {
  const wchar_t* commandLine = GetCommandLineW();
  return SplitCommandLine(commandLine != nullptr ? commandLine : L"");
}

bool IsSilentSwitch(std::wstring_view parameter) {
  if (parameter.size() < 2) return false;
  return (parameter[0] == L'-' || parameter[0] == L'/') && (parameter[1] == L'S' || parameter[1] == L's');
}

std::optional<std::wstring> DestinationSwitchValue(std::wstring_view parameter) {
  if (parameter.size() < 2) return std::nullopt;
  if (parameter[0] != L'-' && parameter[0] != L'/') return std::nullopt;
  if (UpperCase(parameter.substr(1, 1)) != L"D") return std::nullopt;
  return std::wstring(parameter.substr(2));
}

void ScanSilentSwitch(const std::vector<std::wstring>& parameters) {
  for (std::size_t i = parameters.size(); i > 1; --i) {
    if (IsSilentSwitch(parameters[i - 1])) Silent = true;
  }
}

void ScanDestinationSwitch(const std::vector<std::wstring>& parameters) {
  for (std::size_t i = parameters.size(); i > 1; --i) {
    if (auto value = DestinationSwitchValue(parameters[i - 1])) DestDir = std::move(*value);
  }
}
