// The uninstaller's command line: what it understands, and the command line of its temporary copy
// read back exactly as Windows splits it.
#include "uninstaller/uninstall_switches.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

namespace {

// The parameters as Windows gives them to the started program.
std::vector<std::wstring> AsWindowsSplitsIt(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  std::vector<std::wstring> parameters(arguments, arguments + count);
  LocalFree(arguments);
  return parameters;
}

TEST(UninstallSwitchesTest, OnlyAFirstParameterOfMinusUiAsksForTheUninstaller) {
  const struct {
    std::vector<std::wstring> parameters;
    bool uninstall;
  } cases[] = {
      {{L"cwp.exe", L"-ui"}, true},      {{L"cwp.exe", L"-UI", L"/S"}, true},          {{L"cwp.exe"}, false},
      {{L"cwp.exe", L"-ui.rtf"}, false}, {{L"cwp.exe", L"lettre.rtf", L"-ui"}, false}, {{L"cwp.exe", L"/ui"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsUninstallRequest(c.parameters), c.uninstall) << testing::PrintToString(c.parameters);
  }
}

TEST(UninstallSwitchesTest, SilentAndLogSwitchesInAnyCaseTheLastWinning) {
  const struct {
    const char* label;
    std::vector<std::wstring> parameters;
    bool silent;
    std::wstring log;
    std::size_t unknown;
  } cases[] = {
      {"nothing", {L"cwp.exe", L"-ui"}, false, L"", 0},
      {"/S", {L"cwp.exe", L"-ui", L"/S"}, true, L"", 0},
      {"-s", {L"cwp.exe", L"-ui", L"-s"}, true, L"", 0},
      {"/SILENT is not /S", {L"cwp.exe", L"-ui", L"/SILENT"}, false, L"", 1},
      {"log, any case", {L"cwp.exe", L"-ui", L"/log=C:\\u.log", L"/S"}, true, L"C:\\u.log", 0},
      {"the last log wins", {L"cwp.exe", L"-ui", L"-LOG=a", L"/LOG=C:\\b c.log"}, false, L"C:\\b c.log", 0},
      {"/LOG without a value", {L"cwp.exe", L"-ui", L"/LOG"}, false, L"", 1},
      {"a damaged handoff", {L"cwp.exe", L"-ui", L"/HANDOFF=12"}, false, L"", 1},
  };
  for (const auto& c : cases) {
    const TUninstallSwitches switches = ParseUninstallSwitches(c.parameters);
    EXPECT_EQ(switches.Silent, c.silent) << c.label;
    EXPECT_EQ(switches.LogPath, c.log) << c.label;
    EXPECT_EQ(switches.Unknown.size(), c.unknown) << c.label;
    EXPECT_TRUE(switches.From.empty()) << c.label;
    EXPECT_EQ(switches.OutcomePipe, 0u) << c.label;
  }
}

// The copy must read back the installed program, the handles and the user's switches exactly,
// whatever the paths hold: blanks, accents, a final backslash that would escape a quote.
TEST(UninstallSwitchesTest, TheTemporaryCopyReadsBackWhatItWasGiven) {
  const struct {
    std::wstring from;
    bool silent;
    std::wstring log;
  } cases[] = {
      {L"C:\\Program Files\\Corvelle\\cwp.exe", true, L""},
      {L"D:\\\u00c9diteurs et \u0153uvres\\cwp.exe", false, L"C:\\Journaux de d\u00e9sinstallation\\u.log"},
      {L"C:\\Corvelle\\cwp.exe", true, L"C:\\odd\\"},
  };
  for (const auto& c : cases) {
    TUninstallSwitches given;
    given.Silent = c.silent;
    given.LogPath = c.log;
    const std::wstring line =
        TemporaryCopyCommandLine(L"C:\\Temp\\Corvelle-uninstall-7-0\\cwp-uninstall.exe", c.from, given, 0x1a4, 0x2c8);
    const std::vector<std::wstring> parameters = AsWindowsSplitsIt(line);
    ASSERT_TRUE(IsUninstallRequest(parameters)) << line.size();
    EXPECT_EQ(parameters[0], L"C:\\Temp\\Corvelle-uninstall-7-0\\cwp-uninstall.exe");
    const TUninstallSwitches read = ParseUninstallSwitches(parameters);
    EXPECT_EQ(read.From, c.from);
    EXPECT_EQ(read.Silent, c.silent);
    EXPECT_EQ(read.LogPath, c.log);
    EXPECT_EQ(read.OutcomePipe, 0x1a4u);
    EXPECT_EQ(read.StartingProcess, 0x2c8u);
    EXPECT_TRUE(read.Unknown.empty());
  }
}

}  // namespace
