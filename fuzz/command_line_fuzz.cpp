// Fuzz target of the two switch scans: the setup's scan ends and every value it takes (the
// destination, the log file) is a piece of the command line with its quotes dropped, never
// longer than the line; the uninstaller's values are pieces of its parameters, and the command
// line of its temporary copy reads back, as Windows splits it, exactly what it was given; the
// setup's restart for all users reads back the destination and log file it hands on.
//
// Input: the command line as UTF-16 code units, two bytes each, low byte first (what Windows
// hands a program); for the uninstaller, its parameters are the pieces between U+0000 code units.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/switch_scan.h"
#include "uninstaller/uninstall_switch_scan.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

// Upper case as a locale might give it: ASCII and Latin-1 letters, and the dotless i and the
// long s, which become the ASCII letters "I" and "S".
wchar_t Upper(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - 0x20);
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<wchar_t>(ch - 0x20);
  if (ch == 0x131) return L'I';
  if (ch == 0x17F) return L'S';
  return ch;
}

std::wstring UpperCase(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& ch : upper) ch = Upper(ch);
  return upper;
}

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) { return UpperCase(a) == UpperCase(b); }

// Whether `piece` can be read out of `text` by dropping characters only, its order kept.
bool IsDrawnFrom(std::wstring_view piece, std::wstring_view text) {
  std::size_t at = 0;
  for (const wchar_t ch : piece) {
    while (at < text.size() && text[at] != ch) ++at;
    if (at == text.size()) return false;
    ++at;
  }
  return true;
}

// Whether `value` is what follows "/NAME=" or "-NAME=" in one of `parameters` from `first` on,
// the name compared without case.
bool FollowsASwitch(std::wstring_view value, std::wstring_view name, const std::vector<std::wstring>& parameters,
                    std::size_t first) {
  for (std::size_t i = first; i < parameters.size(); ++i) {
    const std::wstring_view p = parameters[i];
    if (p.size() != 2 + name.size() + value.size() || (p[0] != L'/' && p[0] != L'-')) continue;
    if (UpperCase(p.substr(1, name.size())) == name && p[1 + name.size()] == L'=' && p.ends_with(value)) return true;
  }
  return false;
}

// How Windows splits a command line into its program's parameters, written here apart from the
// code under test: the program up to a blank, or between quotes; then blanks (space, tab) part
// the parameters; 2n backslashes before a quote give n and the quote opens or closes a quoted
// part, 2n+1 give n and a plain quote; two quotes inside a quoted part give one plain quote;
// other backslashes stay as they are.
std::vector<std::wstring> AsWindowsSplitsIt(std::wstring_view line) {
  std::vector<std::wstring> parameters;
  std::size_t i = 0;
  std::wstring program;
  if (!line.empty() && line[0] == L'"') {
    for (i = 1; i < line.size() && line[i] != L'"'; ++i) program += line[i];
    if (i < line.size()) ++i;
  } else {
    for (; i < line.size() && line[i] != L' ' && line[i] != L'\t'; ++i) program += line[i];
  }
  parameters.push_back(program);
  for (;;) {
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i == line.size()) break;
    std::wstring parameter;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
      if (line[i] == L'\\') {
        std::size_t count = 0;
        while (i < line.size() && line[i] == L'\\') ++count, ++i;
        if (i < line.size() && line[i] == L'"') {
          parameter.append(count / 2, L'\\');
          if (count % 2 == 1) parameter += L'"', ++i;
        } else {
          parameter.append(count, L'\\');
        }
      } else if (line[i] == L'"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
          parameter += L'"';
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        parameter += line[i++];
      }
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

void CheckSetupScan(std::wstring_view line) {
  const std::vector<std::wstring> parameters = SplitCommandLine(line);
  std::wstring joined;
  for (const std::wstring& parameter : parameters) {
    Require(parameter.find(L'"') == std::wstring::npos);
    joined += parameter;
  }
  Require(IsDrawnFrom(joined, line));

  const TSetupSwitches switches = ScanSetupSwitches(line, UpperCase);
  for (const auto* value : {&switches.Destination, &switches.LogFile}) {
    if (!*value) continue;
    Require((*value)->size() <= line.size());
    Require((*value)->find(L'"') == std::wstring::npos);
    Require(IsDrawnFrom(**value, line));
  }
  // Each value is the rest of one parameter after the program: after its switch's two
  // characters for the destination, after "/LOG=" for the log file, never from a log switch.
  if (switches.Destination) {
    bool found = false;
    for (std::size_t i = 1; i < parameters.size() && !found; ++i) {
      const std::wstring_view p = parameters[i];
      found = p.size() == 2 + switches.Destination->size() && (p[0] == L'/' || p[0] == L'-') && Upper(p[1]) == L'D' &&
              p.ends_with(*switches.Destination);
    }
    Require(found);
  }
  if (switches.LogFile) Require(FollowsASwitch(*switches.LogFile, L"LOG", parameters, 1));

  // The scope is that of the first parameter after the program spelling "/ALLUSERS" or
  // "/CURRENTUSER" ("-" too, the letters in any case); none without one.
  std::optional<TInstallScope> scope;
  for (std::size_t i = 1; i < parameters.size() && !scope; ++i) {
    const std::wstring_view p = parameters[i];
    if (p.empty() || (p[0] != L'/' && p[0] != L'-')) continue;
    std::wstring name;
    for (const wchar_t ch : p.substr(1)) name += (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - 32) : ch;
    if (name == L"ALLUSERS") scope = TInstallScope::kAllUsers;
    if (name == L"CURRENTUSER") scope = TInstallScope::kCurrentUser;
  }
  Require(switches.Scope == scope);

  // The restart for all users, with the whole line typed as the destination and the log file
  // read: the new run reads both back, and /ALLUSERS; a destination holding a double quote is
  // not handed on.
  const std::wstring typed(line);
  const TSetupSwitches restart =
      ScanSetupSwitches(L"setup.exe " + AllUsersRestartParameters(typed, switches.LogFile), UpperCase);
  if (typed.find(L'"') == std::wstring::npos) {
    Require(restart.Destination == typed);
  } else {
    Require(!restart.Destination);
  }
  Require(restart.LogFile == switches.LogFile && restart.Scope == TInstallScope::kAllUsers && !restart.Silent);
}

void CheckUninstallScan(std::wstring_view line) {
  std::vector<std::wstring> parameters(1);
  for (const wchar_t ch : line) {
    if (ch == L'\0') {
      parameters.emplace_back();
    } else {
      parameters.back() += ch;
    }
  }
  const bool request = IsUninstallRequest(parameters, SameIgnoringCase);
  Require(request == (parameters.size() > 1 && UpperCase(parameters[1]) == L"-UI"));
  const TUninstallSwitches switches = ParseUninstallSwitches(parameters, SameIgnoringCase);
  Require(switches.LogPath.size() <= line.size() && switches.From.size() <= line.size());
  if (!switches.LogPath.empty()) Require(FollowsASwitch(switches.LogPath, L"LOG", parameters, 2));
  if (!switches.From.empty()) Require(FollowsASwitch(switches.From, L"FROM", parameters, 2));
  Require(switches.Unknown.size() + 2 <= parameters.size() || switches.Unknown.empty());
  for (const std::wstring& unknown : switches.Unknown) {
    bool found = false;
    for (std::size_t i = 2; i < parameters.size() && !found; ++i) found = parameters[i] == unknown;
    Require(found);
  }
  (void)DescribeSwitches(switches);

  // The temporary copy's command line gives back the installed program, the switches and the
  // handles. Paths hold no quote, and Windows' parameters no NUL.
  if (switches.From.find(L'"') != std::wstring::npos || switches.LogPath.find(L'"') != std::wstring::npos) return;
  const std::uintptr_t pipe = line.size(), process = line.size() * 7 + 1;
  const std::wstring copy = L"C:\\Temp\\Corvelle-uninstall-7-0\\cwp-uninstall.exe";
  const std::vector<std::wstring> read =
      AsWindowsSplitsIt(TemporaryCopyCommandLine(copy, switches.From, switches, pipe, process));
  Require(read.size() > 1 && read[0] == copy && IsUninstallRequest(read, SameIgnoringCase));
  const TUninstallSwitches back = ParseUninstallSwitches(read, SameIgnoringCase);
  Require(back.From == switches.From && back.LogPath == switches.LogPath && back.Silent == switches.Silent);
  Require(back.OutcomePipe == pipe && back.StartingProcess == process && back.Unknown.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring line;
  for (std::size_t i = 0; i + 1 < size; i += 2) line += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  const std::size_t end = line.find(L'\0');
  // The setup reads its line up to the first NUL, as GetCommandLineW gives it.
  CheckSetupScan(std::wstring_view(line).substr(0, end == std::wstring::npos ? line.size() : end));
  CheckUninstallScan(line);
  return 0;
}
