// The installation log: line comparison, duplicates, suppression, and reading and writing
// Install.log for normal and portable installations.
#include "install/install_log.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/string_list.h"
#include "base/utf_text.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "tests/support/test_folder.h"

namespace {

using TLines = std::vector<std::string>;

// The UTF-8 bytes of small and capital e acute, and of small and capital e grave.
const std::string kSmallEAcute = "\xC3\xA9";
const std::string kCapitalEAcute = "\xC3\x89";
const std::string kSmallEGrave = "\xC3\xA8";
const std::string kCapitalEGrave = "\xC3\x88";

int Sign(int value) { return (value > 0) - (value < 0); }

// ---- Line comparison ----

struct TCompareCase {
  const char* label;
  std::string a;
  std::string b;
  int sign;  // of CompareLogLines(a, b)
};

TEST(InstallLogCompareTest, IgnoresCaseAndSortsPunctuationAsCharacters) {
  const TCompareCase cases[] = {
      {"same text", "File Copy: C:\\A\\cwp.exe", "File Copy: C:\\A\\cwp.exe", 0},
      {"letters differing in case", "Made Dir: C:\\Corvelle\\", "MADE DIR: c:\\corvelle\\", 0},
      {"empty lines", "", "", 0},
      {"smaller letter first", "File Copy: a", "file copy: B", -1},
      {"greater letter first", "File Copy: b", "FILE COPY: A", 1},
      {"shorter line is a prefix", "Made Dir: C:\\A", "Made Dir: C:\\A\\", -1},
      {"empty line before any other", "", "a", -1},
      // String sort: a hyphen and an apostrophe count as characters, sorted before letters.
      {"hyphen counts", "co-op", "coop", -1},
      {"hyphen before a letter", "a-c", "ab", -1},
      {"apostrophe counts", "Collections d'inserts", "Collections dinserts", -1},
      {"same accented bytes", "Mod" + kSmallEGrave + "les", "Mod" + kSmallEGrave + "les", 0},
      {"line with a zero byte inside", std::string("a\0b", 3), std::string("a\0b", 3), 0},
  };
  for (const TCompareCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Sign(CompareLogLines(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(CompareLogLines(c.b, c.a)), -c.sign);
  }
}

// Two paths that differ only in the case of an accented letter are the same line, however the
// system's 8-bit code page would read their bytes; lines that are not UTF-8 stay distinct.
TEST(InstallLogCompareTest, AccentedLettersDifferingInCaseAreTheSameLine) {
  EXPECT_EQ(CompareLogLines(kSmallEAcute, kCapitalEAcute), 0);
  const std::string folder = "Made Dir: C:\\Mod" + kSmallEGrave + "les\\";
  EXPECT_EQ(CompareLogLines(folder, "MADE DIR: C:\\MOD" + kCapitalEGrave + "LES\\"), 0);
  EXPECT_NE(CompareLogLines(folder, "Made Dir: C:\\Modeles\\"), 0);
  EXPECT_NE(CompareLogLines(kSmallEAcute, kSmallEGrave), 0);
  // A path with a character outside the Basic Multilingual Plane, as the setup writes it.
  EXPECT_EQ(CompareLogLines(WideToUtf8(L"C:\\Caf\u00E9 \U0001F600\\x"), WideToUtf8(L"C:\\CAF\u00C9 \U0001F600\\X")), 0);
  // Broken UTF-8 that would decode alike is still told apart.
  EXPECT_NE(CompareLogLines("a\x80"
                            "bcd",
                            "a\x81"
                            "xyz"),
            0);
  EXPECT_EQ(CompareLogLines("a\x80"
                            "bcd",
                            "A\x80"
                            "BCD"),
            0);
}

TEST(InstallLogCompareTest, SortsAndFindsLogLinesIgnoringCase) {
  TStringList list;
  for (const char* line : {"Made Dir: C:\\Zeta\\", "file copy: C:\\b.txt", "File Copy: C:\\a.txt",
                           "FILE COPY: C:\\B.TXT", "File Copy: C:\\coop", "File Copy: C:\\co-op"}) {
    list.Add(line);
  }

  EXPECT_EQ(list.IndexOf("FILE COPY: C:\\A.TXT", CompareLogLines), 2u);
  EXPECT_EQ(list.IndexOf("File Copy: C:\\B.txt", CompareLogLines), 1u);
  EXPECT_EQ(list.IndexOf("File Copy: C:\\c.txt", CompareLogLines), std::nullopt);

  list.Sort(CompareLogLines);
  // The two spellings of b.txt compare equal and keep their order.
  EXPECT_EQ(list.Lines(), (TLines{"File Copy: C:\\a.txt", "file copy: C:\\b.txt", "FILE COPY: C:\\B.TXT",
                                  "File Copy: C:\\co-op", "File Copy: C:\\coop", "Made Dir: C:\\Zeta\\"}));
}

// ---- Recording lines ----

class InstallLogLineTest : public testing::Test {
 protected:
  // A portable start reads no file: the log starts empty.
  TInstallLog log_ = OpenInstallLog({});
};

TEST_F(InstallLogLineTest, AppendsInOrderWithoutDuplicates) {
  LogLine(log_, "Made Dir: C:\\Corvelle\\");
  LogLine(log_, "File Copy: C:\\Corvelle\\cwp.exe");
  LogLine(log_, "made dir: c:\\CORVELLE\\");          // the same folder in other letter case
  LogLine(log_, "File Copy: C:\\Corvelle\\cwp.exe");  // exactly the same line
  LogLine(log_, "File Copy: C:\\Corvelle\\Licence.txt");
  EXPECT_EQ(log_.Lines.Lines(), (TLines{"Made Dir: C:\\Corvelle\\", "File Copy: C:\\Corvelle\\cwp.exe",
                                        "File Copy: C:\\Corvelle\\Licence.txt"}));
}

TEST_F(InstallLogLineTest, AccentedLinesDifferingOnlyInCaseAreRecordedOnce) {
  const std::string small = "File Copy: C:\\Caf" + kSmallEAcute + "\\cwp.exe";
  const std::string capital = "File Copy: C:\\CAF" + kCapitalEAcute + "\\CWP.EXE";
  LogLine(log_, small);
  LogLine(log_, capital);
  LogLine(log_, small);
  EXPECT_EQ(log_.Lines.Lines(), (TLines{small}));
}

TEST_F(InstallLogLineTest, SuppressionNests) {
  SuppressLog(log_);
  SuppressLog(log_);
  LogLine(log_, "File Copy: C:\\templates\\one.cwt");
  ResumeLog(log_);
  EXPECT_EQ(log_.Suppression, 1);
  LogLine(log_, "File Copy: C:\\templates\\two.cwt");
  EXPECT_TRUE(log_.Lines.Empty());

  ResumeLog(log_);
  EXPECT_EQ(log_.Suppression, 0);
  LogLine(log_, "File Copy: C:\\Corvelle\\cwp.exe");
  EXPECT_EQ(log_.Lines.Lines(), (TLines{"File Copy: C:\\Corvelle\\cwp.exe"}));
}

TEST_F(InstallLogLineTest, OnlyACounterOfZeroRecords) {
  ResumeLog(log_);  // unpaired: the counter goes below zero, and that suppresses too
  EXPECT_EQ(log_.Suppression, -1);
  LogLine(log_, "File Copy: C:\\x");
  SuppressLog(log_);
  EXPECT_TRUE(log_.Lines.Empty());
}

// ---- Opening and saving Install.log ----

class InstallLogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder();
    destination_ = ExcludeBackslash(folder_);
    logPath_ = folder_ + L"Install.log";
  }

  std::string ReadLog() {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFileForTest(logPath_, bytes)) << "Install.log missing";
    return bytes;
  }

  std::wstring folder_;
  std::wstring destination_;  // the test's folder as the wizard keeps it, without a final backslash
  std::wstring logPath_;
};

TEST_F(InstallLogFileTest, OpenLoadsEarlierLinesFirstAndKeepsThem) {
  WriteFileForTest(logPath_, "Made Dir: C:\\Corvelle\\\r\nFile Copy: C:\\Corvelle\\cwp.exe\r\n");

  TInstallLog log = OpenInstallLog(CombinePath(destination_, kInstallLogName));
  EXPECT_EQ(log.Path, logPath_);
  EXPECT_EQ(log.Lines.Lines(), (TLines{"Made Dir: C:\\Corvelle\\", "File Copy: C:\\Corvelle\\cwp.exe"}));

  // A second installation into the same folder adds only what is new.
  LogLine(log, "FILE COPY: c:\\corvelle\\CWP.EXE");
  LogLine(log, "File Copy: C:\\Corvelle\\Licence.txt");
  SaveInstallLog(log);
  EXPECT_EQ(ReadLog(),
            "Made Dir: C:\\Corvelle\\\r\nFile Copy: C:\\Corvelle\\cwp.exe\r\nFile Copy: C:\\Corvelle\\Licence.txt\r\n");
}

TEST_F(InstallLogFileTest, OpenWithoutAFileStartsEmptyAndWritesNothing) {
  const TInstallLog log = OpenInstallLog(CombinePath(destination_, kInstallLogName));
  EXPECT_EQ(log.Path, logPath_);
  EXPECT_TRUE(log.Lines.Empty());
  EXPECT_EQ(log.Suppression, 0);
  EXPECT_EQ(GetFileAttributesW(logPath_.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Each installation's log is its own: what one records never shows in another opened on the
// same file, and the file is read anew for each.
TEST_F(InstallLogFileTest, EachOpenStartsAFreshList) {
  TInstallLog first = OpenInstallLog(CombinePath(destination_, kInstallLogName));
  LogLine(first, "File Copy: C:\\only in the first list");
  SuppressLog(first);
  const TInstallLog second = OpenInstallLog(CombinePath(destination_, kInstallLogName));
  EXPECT_TRUE(second.Lines.Empty());
  EXPECT_EQ(second.Suppression, 0);
  EXPECT_EQ(first.Lines.Count(), 1u);
}

TEST_F(InstallLogFileTest, PortableOpenReadsAndNamesNoFile) {
  const std::string earlier = "File Copy: C:\\Corvelle\\cwp.exe\r\n";
  WriteFileForTest(logPath_, earlier);

  TInstallLog log = OpenInstallLog({});
  EXPECT_TRUE(log.Lines.Empty());
  EXPECT_TRUE(log.Path.empty());

  LogLine(log, "File Copy: C:\\Portable\\cwp.exe");
  EXPECT_EQ(log.Lines.Count(), 1u);  // the lines are still gathered
  EXPECT_EQ(ReadLog(), earlier);
}

TEST_F(InstallLogFileTest, UnreadableLogGivesAnEmptyList) {
  {
    SCOPED_TRACE("a folder named Install.log");
    CreateDirectoryW(logPath_.c_str(), nullptr);
    const TInstallLog log = OpenInstallLog(CombinePath(destination_, kInstallLogName));
    EXPECT_TRUE(log.Lines.Empty());
    EXPECT_EQ(log.Path, logPath_);
    RemoveDirectoryW(logPath_.c_str());
  }
  {
    SCOPED_TRACE("Install.log held by another program");
    WriteFileForTest(logPath_, "File Copy: C:\\Corvelle\\cwp.exe\r\n");
    const HANDLE held = CreateFileW(logPath_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const TInstallLog log = OpenInstallLog(CombinePath(destination_, kInstallLogName));
    CloseHandle(held);
    EXPECT_TRUE(log.Lines.Empty());
    EXPECT_EQ(log.Path, logPath_);
  }
}

TEST_F(InstallLogFileTest, SaveWritesCrLfLinesAndAccentsAsUtf8) {
  destination_ = folder_ + L"Caf\u00E9";
  CreateDirectoryW(destination_.c_str(), nullptr);
  TInstallLog log = OpenInstallLog(CombinePath(destination_, kInstallLogName));
  LogLine(log, "Made Dir: " + WideToUtf8(destination_ + L"\\"));
  LogLine(log, "File Copy: " + WideToUtf8(destination_ + L"\\cwp.exe"));
  SaveInstallLog(log);

  logPath_ = destination_ + L"\\Install.log";
  const std::string folderBytes = WideToUtf8(folder_) + "Caf\xC3\xA9";
  EXPECT_EQ(ReadLog(), "Made Dir: " + folderBytes + "\\\r\nFile Copy: " + folderBytes + "\\cwp.exe\r\n");
}

TEST_F(InstallLogFileTest, SaveReplacesTheOldFile) {
  WriteFileForTest(logPath_, std::string(500, 'x') + "\r\n");
  TInstallLog log;  // started without reading the old file
  log.Path = logPath_;

  SaveInstallLog(log);
  EXPECT_EQ(ReadLog(), "");
  LogLine(log, "File Copy: C:\\Corvelle\\cwp.exe");
  SaveInstallLog(log);
  EXPECT_EQ(ReadLog(), "File Copy: C:\\Corvelle\\cwp.exe\r\n");
}

TEST_F(InstallLogFileTest, SaveIntoAMissingFolderThrows) {
  destination_ = folder_ + L"not created";
  TInstallLog log = OpenInstallLog(CombinePath(destination_, kInstallLogName));
  LogLine(log, "File Copy: C:\\Corvelle\\cwp.exe");
  try {
    SaveInstallLog(log);
    ADD_FAILURE() << "no error";
  } catch (const ETextFileError& error) {
    EXPECT_EQ(error.WindowsError(), static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
  }
}

}  // namespace
