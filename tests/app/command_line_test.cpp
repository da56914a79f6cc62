// The command line: splitting, the silent switch, the destination switch and the log switch.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "base/utf_text.h"
#include "system/path_helpers.h"

namespace {

TEST(CommandLineTest, SplitsOnBlanksAndRemovesQuotes) {
  const struct {
    const wchar_t* line;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"setup.exe", {L"setup.exe"}},
      {L"\"C:\\Mes t\u00E9l\u00E9chargements\\setup.exe\" /S",
       {L"C:\\Mes t\u00E9l\u00E9chargements\\setup.exe", L"/S"}},
      {L"setup.exe  \t/S\t\t-d", {L"setup.exe", L"/S", L"-d"}},
      {L"setup.exe \"/DC:\\Program Files\\Corvelle\"", {L"setup.exe", L"/DC:\\Program Files\\Corvelle"}},
      {L"setup.exe /D\"C:\\A B\"\\C", {L"setup.exe", L"/DC:\\A B\\C"}},
      // A final backslash before the closing quote stays a backslash.
      {L"setup.exe \"/DC:\\A B\\\" /S", {L"setup.exe", L"/DC:\\A B\\", L"/S"}},
      {L"setup.exe \"\" /S", {L"setup.exe", L"", L"/S"}},
      {L"setup.exe \"/DC:\\unclosed quote", {L"setup.exe", L"/DC:\\unclosed quote"}},
      {L"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

TEST(CommandLineTest, RecognisesOnlyTheFourSilentPairs) {
  const struct {
    const wchar_t* parameter;
    bool silent;
  } cases[] = {
      {L"/S", true},      {L"/s", true}, {L"-S", true},   {L"-s", true},  {L"/silent", true}, {L"-sx", true},
      {L"/SILENT", true}, {L"-", false}, {L"s", false},   {L"S", false},  {L"--s", false},    {L"/q", false},
      {L"\\S", false},    {L"", false},  {L" /S", false}, {L"/D", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSilentSwitch(c.parameter), c.silent) << c.parameter;
}

TEST(CommandLineTest, TakesTheDestinationFromTheThirdCharacterOn) {
  const struct {
    const wchar_t* parameter;
    std::optional<std::wstring> destination;
  } cases[] = {
      {L"/DC:\\Tools\\Editor", L"C:\\Tools\\Editor"},
      {L"-dD:\\Corvelle", L"D:\\Corvelle"},
      {L"/d", L""},
      {L"-D", L""},
      {L"/D\"C:\\A\"", L"\"C:\\A\""},  // taken as it is, without any check
      {L"/S", std::nullopt},
      {L"D", std::nullopt},
      {L"/", std::nullopt},
      {L"\\DC:\\A", std::nullopt},
      {L"--DC:\\A", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DestinationSwitchValue(c.parameter, UpperCase), c.destination) << c.parameter;
}

TEST(CommandLineTest, TakesTheLogFileAfterTheLogSwitch) {
  const struct {
    const wchar_t* parameter;
    std::optional<std::wstring> logFile;
  } cases[] = {
      {L"/LOG=C:\\Journaux\\setup.log", L"C:\\Journaux\\setup.log"},
      {L"-log=setup.log", L"setup.log"},
      {L"/Log=C:\\Mes journaux\\\u00E9t\u00E9.log", L"C:\\Mes journaux\\\u00E9t\u00E9.log"},
      {L"-lOg=\\\\serveur\\partage\\setup.log", L"\\\\serveur\\partage\\setup.log"},
      {L"/LOG=", L""},
      {L"/LOG==x", L"=x"},
      {L"/LOG=/DC:\\A", L"/DC:\\A"},  // the rest is the path, whatever it looks like
      {L"/LOG=-S", L"-S"},
      {L"/LOG", std::nullopt},
      {L"/LOGC:\\A", std::nullopt},
      {L"/LOGFILE=C:\\A", std::nullopt},
      {L"/L0G=C:\\A", std::nullopt},
      {L"LOG=C:\\A", std::nullopt},
      {L"\\LOG=C:\\A", std::nullopt},
      {L"--LOG=C:\\A", std::nullopt},
      {L" /LOG=C:\\A", std::nullopt},
      {L"/DLOG=C:\\A", std::nullopt},
      {L"/SLOG=C:\\A", std::nullopt},
      {L"/S", std::nullopt},
      {L"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LogSwitchValue(c.parameter), c.logFile) << c.parameter;
}

// A log switch is neither silent nor a destination, whatever its path holds, and the other
// switches are never taken for a log switch.
TEST(CommandLineTest, TheLogSwitchAndTheOtherSwitchesKeepApart) {
  for (const wchar_t* parameter : {L"/LOG=/S", L"-log=-DC:\\A", L"/LOG=C:\\Dossier\\setup.log", L"-LOG="}) {
    EXPECT_FALSE(IsSilentSwitch(parameter)) << parameter;
    EXPECT_EQ(DestinationSwitchValue(parameter, UpperCase), std::nullopt) << parameter;
  }
  for (const wchar_t* parameter : {L"/S", L"/SILENT", L"/DC:\\LOG=", L"-dLOG=C:\\A"}) {
    EXPECT_EQ(LogSwitchValue(parameter), std::nullopt) << parameter;
  }
}

TEST(SwitchScanTest, TheScopeSwitchesAreTheirWholeParameterInAnyCase) {
  const struct {
    const wchar_t* parameter;
    std::optional<TInstallScope> scope;
  } cases[] = {
      {L"/ALLUSERS", TInstallScope::kAllUsers},
      {L"-allusers", TInstallScope::kAllUsers},
      {L"/CurrentUser", TInstallScope::kCurrentUser},
      {L"-CURRENTUSER", TInstallScope::kCurrentUser},
      {L"ALLUSERS", std::nullopt},
      {L"/ALLUSERS=1", std::nullopt},
      {L"/ALLUSER", std::nullopt},
      {L"/CURRENTUSERS", std::nullopt},
      {L"/D/ALLUSERS", std::nullopt},
      {L"/", std::nullopt},
      {L"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ScopeSwitchValue(c.parameter), c.scope) << WideToUtf8(c.parameter);
  // The first of them counts; the program itself is no switch, and neither makes a run silent.
  const TSetupSwitches switches =
      ParseSetupSwitches({L"/ALLUSERS", L"/currentuser", L"/ALLUSERS", L"/DC:\\A"}, UpperCase);
  EXPECT_EQ(switches.Scope, TInstallScope::kCurrentUser);
  EXPECT_FALSE(switches.Silent);
  EXPECT_EQ(ParseSetupSwitches({L"setup.exe", L"/S"}, UpperCase).Scope, std::nullopt);
}

TEST(SwitchScanTest, TheFirstDestinationSwitchWins) {
  const TSetupSwitches switches = ParseSetupSwitches({L"setup.exe", L"/DC:\\A", L"/S", L"-dC:\\B"}, UpperCase);
  EXPECT_EQ(switches.Destination, L"C:\\A");
  EXPECT_TRUE(switches.Silent);
}

TEST(SwitchScanTest, AnySilentSwitchMakesTheRunSilentAndTheProgramItselfIsIgnored) {
  EXPECT_FALSE(ParseSetupSwitches({L"/Setup.exe", L"/q"}, UpperCase).Silent);
  EXPECT_TRUE(ParseSetupSwitches({L"setup.exe", L"/q", L"-sx", L"/DC:\\A"}, UpperCase).Silent);
  EXPECT_FALSE(ParseSetupSwitches({L"setup.exe"}, UpperCase).Silent);
}

TEST(SwitchScanTest, TheFirstLogSwitchWinsAndLeavesTheOtherSwitchesAlone) {
  const std::vector<std::wstring> parameters = SplitCommandLine(
      L"/LOG=C:\\programme.log \"/LOG=C:\\Mes journaux\\setup.log\" /log=C:\\B.log "
      L"\"/LOG=/DC:\\Ailleurs\" -LOG=-S /DC:\\Corvelle");
  ASSERT_EQ(parameters.size(), 6u);
  const TSetupSwitches switches = ParseSetupSwitches(parameters, UpperCase);
  EXPECT_EQ(switches.LogFile, L"C:\\Mes journaux\\setup.log");
  EXPECT_FALSE(switches.Silent);
  EXPECT_EQ(switches.Destination, L"C:\\Corvelle");

  EXPECT_EQ(ParseSetupSwitches({L"setup.exe", L"/S", L"/DC:\\A"}, UpperCase).LogFile, std::nullopt);
  // The program itself is not a switch.
  EXPECT_EQ(ParseSetupSwitches({L"/DC:\\programme", L"/S"}, UpperCase).Destination, std::nullopt);
  EXPECT_EQ(ParseSetupSwitches({L"setup.exe", L"/S"}, UpperCase).Destination, std::nullopt);
}

TEST(SwitchScanTest, VeryLongParametersAreTakenWhole) {
  const std::wstring folder = L"C:\\" + std::wstring(297, L'x');
  const std::wstring huge(32'000, L'y');
  const std::wstring line = L"setup.exe " + huge + L" \"/D" + folder + L"\" /S";
  const std::vector<std::wstring> parameters = SplitCommandLine(line);
  ASSERT_EQ(parameters.size(), 4u);
  EXPECT_EQ(parameters[1], huge);
  const TSetupSwitches switches = ParseSetupSwitches(parameters, UpperCase);
  EXPECT_TRUE(switches.Silent);
  EXPECT_EQ(switches.Destination, folder);
}

// The scan of a whole line upper-cases the destination switch's letter with the function it is
// handed, as the user's locale would: here one that maps the Latin small d with stroke to "D",
// which the plain letters alone would never give.
std::wstring LocaleWithStrokedD(std::wstring_view text) {
  std::wstring upper;
  for (const wchar_t ch : text) upper += ch == L'\u0111' ? L'D' : (ch >= L'a' && ch <= L'z' ? ch - 32 : ch);
  return upper;
}

TEST(SwitchScanTest, AWholeLineIsScannedWithTheUpperCaseItIsHanded) {
  const struct {
    const wchar_t* line;
    bool silent;
    std::optional<std::wstring> destination;
    std::optional<std::wstring> logFile;
  } cases[] = {
      {L"setup.exe /S \"/dC:\\Mes outils\" -log=C:\\j.log", true, L"C:\\Mes outils", L"C:\\j.log"},
      {L"setup.exe /\u0111C:\\A /DC:\\B", false, L"C:\\A", std::nullopt},
      {L"setup.exe /\u0110C:\\A", false, std::nullopt, std::nullopt},
      {L"\"/DC:\\setup.exe\"", false, std::nullopt, std::nullopt},
      {L"", false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const TSetupSwitches switches = ScanSetupSwitches(c.line, LocaleWithStrokedD);
    EXPECT_EQ(switches.Silent, c.silent) << c.line;
    EXPECT_EQ(switches.Destination, c.destination) << c.line;
    EXPECT_EQ(switches.LogFile, c.logFile) << c.line;
  }
}

// The restart for all users hands on the destination and the log file: the new run's scan reads
// them back whole, blanks, final backslash and all, with /ALLUSERS and no silent switch. A
// destination typed with a double quote, which names no folder, stays behind rather than break
// the quoting (it would have swallowed /ALLUSERS).
TEST(SwitchScanTest, TheRestartForAllUsersIsReadBackAsItsChoices) {
  const struct {
    std::optional<std::wstring> destination;
    std::optional<std::wstring> logFile;
    std::optional<std::wstring> destinationRead;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt},
      {L"C:\\Mes outils\\Corvelle", std::nullopt, L"C:\\Mes outils\\Corvelle"},
      {L"C:\\Program Files\\", L"C:\\Mes journaux\\setup.log", L"C:\\Program Files\\"},
      {L"\\\\serveur\\partage\\Corvelle", L"C:\\j.log", L"\\\\serveur\\partage\\Corvelle"},
      {L"", std::nullopt, L""},
      {L"C:\\a\"b c", L"C:\\j.log", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::wstring parameters = AllUsersRestartParameters(c.destination, c.logFile);
    const TSetupSwitches switches = ScanSetupSwitches(L"\"C:\\setup.exe\" " + parameters, LocaleWithStrokedD);
    EXPECT_FALSE(switches.Silent) << WideToUtf8(parameters);
    EXPECT_EQ(switches.Destination, c.destinationRead) << WideToUtf8(parameters);
    EXPECT_EQ(switches.LogFile, c.logFile) << WideToUtf8(parameters);
    EXPECT_EQ(switches.Scope, TInstallScope::kAllUsers) << WideToUtf8(parameters);
  }
}

}  // namespace
