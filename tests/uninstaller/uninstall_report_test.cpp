// What an uninstallation tells: the exit code an administrator reads, the log's lines and the
// user's message, from results made by hand.
#include "uninstaller/uninstall_report.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "texts/ui_texts.h"
#include "texts/uninstall_texts.h"

namespace {

TUninstallRecord Record(TRemovalOutcome outcome, std::wstring path, std::uint32_t error = 0) {
  const TUninstallTarget target = path.ends_with(L'\\') ? TUninstallTarget::kFolder : TUninstallTarget::kFile;
  return {{target, TUninstallAction::kRemove, std::move(path)}, outcome, error};
}

TUninstallResult Result(TUninstallScope scope, std::vector<TUninstallRecord> records) {
  TUninstallResult result;
  result.Scope = scope;
  result.Records = std::move(records);
  return result;
}

const std::wstring kProgram = L"C:\\Corvelle\\cwp.exe";
const std::wstring kLicence = L"C:\\Corvelle\\Licence.txt";
const std::wstring kFolder = L"C:\\Corvelle\\";

TEST(UninstallReportTest, OnlyACompleteRemovalOfAnInstallationEndsWithZero) {
  const struct {
    const char* label;
    TUninstallResult result;
    std::int32_t exitCode;
  } cases[] = {
      {"everything removed or already gone",
       Result(TUninstallScope::kInstallation,
              {Record(TRemovalOutcome::kRemoved, kLicence), Record(TRemovalOutcome::kAlreadyGone, kProgram)}),
       0},
      {"the user's documents and edited templates stay, the program is left for the end",
       Result(TUninstallScope::kInstallation,
              {Record(TRemovalOutcome::kKeptEdited, L"C:\\Data\\Lettre.rtf"),
               Record(TRemovalOutcome::kKeptNotEmpty, kFolder), Record(TRemovalOutcome::kLeftToCaller, kProgram)}),
       0},
      {"a file Windows refused",
       Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kRemoved, kProgram),
                                               Record(TRemovalOutcome::kFailed, kLicence, ERROR_SHARING_VIOLATION)}),
       2},
      {"a log line outside the installation's folders",
       Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kSkipped, L"C:\\Windows\\win.ini")}), 2},
      {"skipped log lines past those listed, only counted",
       [] {
         TUninstallResult result =
             Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kRemoved, kProgram)});
         result.UnlistedSkips = 1;
         return result;
       }(),
       2},
      {"no Install.log: the registry entries only", Result(TUninstallScope::kRegistryOnly, {}), 2},
      {"a portable copy", Result(TUninstallScope::kPortableCopy, {}), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(UninstallExitCode(c.result), c.exitCode) << c.label;
}

TEST(UninstallReportTest, TheLogNamesEachItemAndTheWindowsErrorOfAFailure) {
  EXPECT_EQ(UninstallRecordLine(Record(TRemovalOutcome::kRemoved, kLicence)), "Removed: C:\\Corvelle\\Licence.txt");
  const std::string failed = UninstallRecordLine(Record(TRemovalOutcome::kFailed, kLicence, ERROR_ACCESS_DENIED));
  EXPECT_TRUE(failed.starts_with("Not removed: C:\\Corvelle\\Licence.txt: error 5")) << failed;
  EXPECT_GT(failed.size(), std::string("Not removed: C:\\Corvelle\\Licence.txt: error 5").size()) << failed;

  TUninstallRecord key = {
      {TUninstallTarget::kRegistryKey, TUninstallAction::kRemove, L"Software\\Corvelle", TRegistryRoot::kCurrentUser},
      TRemovalOutcome::kRemoved};
  EXPECT_EQ(UninstallRecordLine(key), "Removed: HKCU\\Software\\Corvelle");
  TUninstallRecord unread = Record(TRemovalOutcome::kFailed, L"C:\\Data\\Update.log", ERROR_ACCESS_DENIED);
  unread.Item.Action = TUninstallAction::kKeepUnread;
  EXPECT_TRUE(UninstallRecordLine(unread).starts_with("Not read, its files kept: C:\\Data\\Update.log: error 5"));
}

TEST(UninstallReportTest, TheUserIsToldWhatStaysAndALongListIsCut) {
  std::vector<TUninstallRecord> records = {Record(TRemovalOutcome::kRemoved, kProgram),
                                           Record(TRemovalOutcome::kSkipped, L"D:\\ailleurs.txt")};
  for (int i = 0; i < 14; ++i) {
    records.push_back(Record(TRemovalOutcome::kFailed, L"C:\\Corvelle\\f" + std::to_wstring(i), ERROR_ACCESS_DENIED));
  }
  const TUninstallResult result = Result(TUninstallScope::kInstallation, records);

  const std::vector<std::string> lines = NotRemovedLines(result, 12);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], FormatText(UninstallSkippedLineFmt[CurrentLanguage], {"D:\\ailleurs.txt"}));
  EXPECT_TRUE(lines[1].starts_with("C:\\Corvelle\\f0 (error 5")) << lines[1];
  EXPECT_EQ(lines[12], FormatText(UninstallMoreItemsFmt[CurrentLanguage], {"3"}));
  // Skipped lines the plan only counted add to the rest.
  TUninstallResult counted = result;
  counted.UnlistedSkips = 500;
  EXPECT_EQ(NotRemovedLines(counted, 12).back(), FormatText(UninstallMoreItemsFmt[CurrentLanguage], {"503"}));

  const std::string message = UninstallMessage(result, L"C:\\Corvelle");
  EXPECT_TRUE(message.starts_with(FormatText(UninstallIncompleteFmt[CurrentLanguage], {""}))) << message;
  // The skipped line and the first eleven failures, then the count of the three others.
  EXPECT_NE(message.find("C:\\Corvelle\\f10 (error 5"), std::string::npos) << message;
  EXPECT_EQ(message.find("C:\\Corvelle\\f11"), std::string::npos) << message;
}

TEST(UninstallReportTest, TheFinalMessageFitsTheOutcome) {
  const std::string done = UninstallDone[CurrentLanguage];
  const std::string keptNote = std::string("\r\r") + UninstallKeptNote[CurrentLanguage];
  EXPECT_EQ(UninstallMessage(Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kRemoved, kProgram)}),
                             L"C:\\Corvelle"),
            done);
  // The program's own folder stays until the program is gone: that is no document of the user's.
  EXPECT_EQ(UninstallMessage(Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kLeftToCaller, kFolder)}),
                             L"C:\\Corvelle"),
            done);
  EXPECT_EQ(UninstallMessage(Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kKeptNotEmpty, kFolder)}),
                             L"C:\\Corvelle"),
            done + keptNote);
  EXPECT_EQ(UninstallMessage(Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kKeptEdited, kLicence)}),
                             L"C:\\Corvelle"),
            done + keptNote);

  TUninstallResult registryOnly = Result(TUninstallScope::kRegistryOnly, {});
  registryOnly.InstallLogError = ERROR_FILE_NOT_FOUND;
  const std::string noLog = UninstallMessage(registryOnly, L"C:\\Corvelle");
  EXPECT_EQ(noLog, FormatText(UninstallNoLogFmt[CurrentLanguage], {"C:\\Corvelle\\Install.log", "C:\\Corvelle"}));
  registryOnly.OtherInstallation = L"D:\\Autre";
  // The registry entries were another installation's: the message must not claim they went.
  EXPECT_EQ(UninstallMessage(registryOnly, L"C:\\Corvelle"),
            FormatText(UninstallNoLogOtherFmt[CurrentLanguage], {"C:\\Corvelle\\Install.log", "D:\\Autre"}));

  TUninstallResult superseded = Result(TUninstallScope::kInstallation, {Record(TRemovalOutcome::kRemoved, kProgram)});
  superseded.OtherInstallation = L"D:\\Autre";
  EXPECT_EQ(UninstallMessage(superseded, L"C:\\Corvelle"),
            done + "\r\r" + FormatText(UninstallOtherInstallationFmt[CurrentLanguage], {"D:\\Autre"}));
  EXPECT_EQ(UninstallMessage(Result(TUninstallScope::kPortableCopy, {}), L"E:\\Corvelle"),
            FormatText(UninstallPortableFmt[CurrentLanguage], {"E:\\Corvelle"}));
}

}  // namespace
