// The setup's switch scan in plain C++: the command line's text in, the switches out.
#include "app/switch_scan.h"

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

bool IsSilentSwitch(std::wstring_view parameter) {
  if (parameter.size() < 2) return false;
  return (parameter[0] == L'-' || parameter[0] == L'/') && (parameter[1] == L'S' || parameter[1] == L's');
}

std::optional<std::wstring> DestinationSwitchValue(std::wstring_view parameter, TUpperCase upperCase) {
  if (parameter.size() < 2) return std::nullopt;
  if (parameter[0] != L'-' && parameter[0] != L'/') return std::nullopt;
  if (upperCase(parameter.substr(1, 1)) != L"D") return std::nullopt;
  return std::wstring(parameter.substr(2));
}

namespace {

// True when `text` is `name` with its ASCII letters in any case.
bool IsAsciiNameInAnyCase(std::wstring_view text, std::wstring_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    wchar_t ch = text[i];
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    if (ch != name[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::wstring> LogSwitchValue(std::wstring_view parameter) {
  constexpr std::wstring_view kName = L"LOG=";
  if (parameter.size() < 1 + kName.size()) return std::nullopt;
  if (parameter[0] != L'-' && parameter[0] != L'/') return std::nullopt;
  // The name is compared as plain ASCII letters without case, whatever the user's locale.
  if (!IsAsciiNameInAnyCase(parameter.substr(1, kName.size()), kName)) return std::nullopt;
  return std::wstring(parameter.substr(1 + kName.size()));
}

std::optional<TInstallScope> ScopeSwitchValue(std::wstring_view parameter) {
  if (parameter.empty() || (parameter[0] != L'-' && parameter[0] != L'/')) return std::nullopt;
  if (IsAsciiNameInAnyCase(parameter.substr(1), L"ALLUSERS")) return TInstallScope::kAllUsers;
  if (IsAsciiNameInAnyCase(parameter.substr(1), L"CURRENTUSER")) return TInstallScope::kCurrentUser;
  return std::nullopt;
}

std::optional<TInstallScope> ScopeSwitch(const std::vector<std::wstring>& parameters) {
  for (std::size_t i = 1; i < parameters.size(); ++i) {
    if (auto scope = ScopeSwitchValue(parameters[i])) return scope;
  }
  return std::nullopt;
}

std::optional<std::wstring> DestinationSwitch(const std::vector<std::wstring>& parameters, TUpperCase upperCase) {
  for (std::size_t i = 1; i < parameters.size(); ++i) {
    if (auto value = DestinationSwitchValue(parameters[i], upperCase)) return value;
  }
  return std::nullopt;
}

std::optional<std::wstring> LogSwitch(const std::vector<std::wstring>& parameters) {
  for (std::size_t i = 1; i < parameters.size(); ++i) {
    if (auto value = LogSwitchValue(parameters[i])) return value;
  }
  return std::nullopt;
}

TSetupSwitches ParseSetupSwitches(const std::vector<std::wstring>& parameters, TUpperCase upperCase) {
  TSetupSwitches switches;
  for (std::size_t i = 1; i < parameters.size(); ++i) {
    if (IsSilentSwitch(parameters[i])) switches.Silent = true;
  }
  switches.Destination = DestinationSwitch(parameters, upperCase);
  switches.LogFile = LogSwitch(parameters);
  switches.Scope = ScopeSwitch(parameters);
  return switches;
}

TSetupSwitches ScanSetupSwitches(std::wstring_view commandLine, TUpperCase upperCase) {
  return ParseSetupSwitches(SplitCommandLine(commandLine), upperCase);
}

std::wstring AllUsersRestartParameters(const std::optional<std::wstring>& destination,
                                       const std::optional<std::wstring>& logFile) {
  const auto handedOn = [](const std::optional<std::wstring>& path) {
    return path && path->find(L'"') == std::wstring::npos;
  };
  std::wstring parameters;
  if (handedOn(destination)) parameters += L"\"/D" + *destination + L"\" ";
  parameters += L"/ALLUSERS";
  if (handedOn(logFile)) parameters += L" \"/LOG=" + *logFile + L"\"";
  return parameters;
}
