// The uninstaller's switch scan in plain C++: the parameters after "-ui" in, its switches out.
#include "uninstaller/uninstall_switch_scan.h"

#include <cwchar>
#include <optional>

#include "base/utf_text.h"

namespace {

// The value of "/NAME=value" or "-NAME=value", the name in any case; nothing for other parameters.
std::optional<std::wstring> SwitchValue(std::wstring_view parameter, std::wstring_view name, TSameSwitchName same) {
  if (parameter.size() < name.size() + 2 || (parameter[0] != L'/' && parameter[0] != L'-')) return std::nullopt;
  if (!same(parameter.substr(1, name.size()), name) || parameter[name.size() + 1] != L'=') return std::nullopt;
  return std::wstring(parameter.substr(name.size() + 2));
}

// "<pipe>:<process>", two handle values in decimal; nothing when damaged.
bool ParseHandoff(const std::wstring& text, TUninstallSwitches& switches) {
  const std::size_t colon = text.find(L':');
  if (colon == std::wstring::npos || colon == 0 || colon + 1 == text.size()) return false;
  if (text.find_first_not_of(L"0123456789:") != std::wstring::npos) return false;
  switches.OutcomePipe = std::wcstoull(text.c_str(), nullptr, 10);
  switches.StartingProcess = std::wcstoull(text.c_str() + colon + 1, nullptr, 10);
  return true;
}

// A parameter quoted for the command line as Windows splits it: backslashes before the closing
// quote are doubled, or they would escape it. Paths hold no quote.
std::wstring Quoted(const std::wstring& text) {
  const std::size_t kept = text.find_last_not_of(L'\\');
  const std::size_t trailing = kept == std::wstring::npos ? text.size() : text.size() - kept - 1;
  return L"\"" + text + std::wstring(trailing, L'\\') + L"\"";
}

}  // namespace

bool IsUninstallRequest(const std::vector<std::wstring>& parameters, TSameSwitchName same) {
  return parameters.size() > 1 && same(parameters[1], L"-ui");
}

TUninstallSwitches ParseUninstallSwitches(const std::vector<std::wstring>& parameters, TSameSwitchName same) {
  TUninstallSwitches switches;
  for (std::size_t i = 2; i < parameters.size(); ++i) {
    const std::wstring& parameter = parameters[i];
    if (same(parameter, L"/S") || same(parameter, L"-S")) {
      switches.Silent = true;
    } else if (const auto log = SwitchValue(parameter, L"LOG", same)) {
      switches.LogPath = *log;
    } else if (const auto from = SwitchValue(parameter, L"FROM", same)) {
      switches.From = *from;
    } else if (const auto handoff = SwitchValue(parameter, L"HANDOFF", same);
               !handoff || !ParseHandoff(*handoff, switches)) {
      switches.Unknown.push_back(parameter);
    }
  }
  return switches;
}

std::wstring TemporaryCopyCommandLine(const std::wstring& copy, const std::wstring& from,
                                      const TUninstallSwitches& switches, std::uintptr_t outcomePipe,
                                      std::uintptr_t startingProcess) {
  std::wstring line = Quoted(copy) + L" -ui " + Quoted(L"/FROM=" + from);
  line += L" /HANDOFF=" + std::to_wstring(outcomePipe) + L":" + std::to_wstring(startingProcess);
  if (switches.Silent) line += L" /S";
  if (!switches.LogPath.empty()) line += L" " + Quoted(L"/LOG=" + switches.LogPath);
  return line;
}

std::string DescribeSwitches(const TUninstallSwitches& switches) {
  std::string text = "-ui";
  if (switches.Silent) text += " /S (silent)";
  if (!switches.LogPath.empty()) text += " /LOG=" + WideToUtf8(switches.LogPath);
  if (!switches.From.empty()) text += " /FROM=" + WideToUtf8(switches.From);
  for (const std::wstring& unknown : switches.Unknown) text += " [ignored: " + WideToUtf8(unknown) + "]";
  return text;
}
