// The update log: stamp lines, and merging an installation's public files into Update.log of
// the data root, against the real files under Wine.
#include "install/update_log.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/string_list.h"
#include "base/utf_text.h"
#include "install/install_log.h"
#include "system/path_helpers.h"
#include "tests/support/test_folder.h"

namespace {

using TLines = std::vector<std::string>;

// 3 December 2025, 09:00:32, and two other installations' stamps.
constexpr TDateTime kStampA = 45994.37537037037;
constexpr TDateTime kStampB = 46000.5;
constexpr TDateTime kStampC = 46010.25;
const std::string kLineA = "*14B908034C75E640";
const std::string kLineB = StampLine(kStampB);
const std::string kLineC = StampLine(kStampC);
// A fourth stamp line that only ever stands in an old file.
const std::string kLineD = "*0000000000C0E640";

// Files of the public data folder as the plan lists them; "\t!" marks a file kept when present.
const std::string kPublic = "C:\\ProgramData\\Corvelle\\Public\\";
const std::string kLetter = kPublic + "Mod\xC3\xA8les de document\\Lettre.cwt";
const std::string kMemoKept = kPublic + "Mod\xC3\xA8les de document\\M\xC3\xA9mo.cwt\t!";
const std::string kSnippet = kPublic + "Collections d'inserts\\Adresse.cwi";
// The same file as kLetter, its ASCII letters in capitals.
const std::string kLetterOtherCase = "C:\\PROGRAMDATA\\CORVELLE\\PUBLIC\\MOD\xC3\xA8LES DE DOCUMENT\\LETTRE.CWT";
const std::string kInvoice = kPublic + "Mod\xC3\xA8les de document\\Facture.cwt";

TStringList ListOf(const TLines& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

class UpdateLogTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::wstring commonAppData = GetSpecialFolder(kCsidlCommonAppData);
    ASSERT_FALSE(commonAppData.empty());
    dataRoot_ = commonAppData + L"\\Corvelle\\";
    updateLog_ = dataRoot_ + L"Update.log";
    RemoveTree(dataRoot_);
  }
  void TearDown() override { RemoveTree(dataRoot_); }

  void WriteOldLog(const TLines& lines) {
    CreateDirectoryW(dataRoot_.c_str(), nullptr);
    WriteFileForTest(updateLog_, JoinTextLines(lines));
  }

  std::string ReadLog() {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFileForTest(updateLog_, bytes)) << "Update.log missing";
    return bytes;
  }

  bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  std::wstring dataRoot_;  // ends in a backslash
  std::wstring updateLog_;
  TInstallLog log_;  // the log of a normal installation, started without reading any Install.log
};

TEST(StampLineTest, IsTheStampsMemoryBytesInUppercaseHex) {
  const struct {
    TDateTime stamp;
    std::string line;
  } cases[] = {
      {45994.37537037037, "*14B908034C75E640"},  // bytes 14 B9 08 03 4C 75 E6 40
      {0.0, "*0000000000000000"},
      {-1.25, "*000000000000F4BF"},
      {46000.5, "*000000001076E640"},
  };
  for (const auto& c : cases) EXPECT_EQ(StampLine(c.stamp), c.line) << c.stamp;
}

// An earlier installation wrote p1 and p2 under stamp A and p3 under stamp B; this one writes
// p1 and p2 again: they move under the new stamp, and stamp B, left without files after A's,
// goes.
TEST_F(UpdateLogTest, FilesWrittenAgainMoveUnderTheNewStamp) {
  WriteOldLog({kLineA, kLetter, kMemoKept, kLineB, kSnippet});
  TStringList updateList = ListOf({kMemoKept, kLetter});

  WriteUpdateLog(updateList, kStampC, TInstallScope::kAllUsers, log_);

  EXPECT_EQ(ReadLog(), JoinTextLines({kLineA, kSnippet, kLineC, kLetter, kMemoKept}));
  EXPECT_EQ(updateList.Lines(), (TLines{kLetter, kMemoKept})) << "the list stays sorted";
}

// The list is sorted ignoring case, so "a" comes before "B" (a byte order would put "B" first).
TEST_F(UpdateLogTest, WithoutAnOldLogTheFileIsTheStampAndTheSortedList) {
  const std::string small = kPublic + "a.cwi";
  const std::string capital = kPublic + "B.cwi";
  const std::string last = kPublic + "c.cwi";
  TStringList updateList = ListOf({last, capital, small});

  WriteUpdateLog(updateList, kStampA, TInstallScope::kAllUsers, log_);

  EXPECT_EQ(ReadLog(), JoinTextLines({kLineA, small, capital, last}));
  // The data root is made for it, and recorded as made.
  EXPECT_TRUE(log_.Lines.IndexOf("Made Dir: " + WideToUtf8(dataRoot_), CompareLogLines));
}

// How the old history is tidied before the new entry (stamp C, then the list) is appended.
TEST_F(UpdateLogTest, OldHistoryIsTidied) {
  const struct {
    const char* label;
    TLines old;
    TLines updateList;  // already sorted
    TLines expected;
  } cases[] = {
      {"every file written again: nothing old remains",
       {kLineA, kLetter, kLineB, kMemoKept},
       {kLetter, kMemoKept},
       {kLineC, kLetter, kMemoKept}},
      {"a trailing stamp line and empty lines go",
       {kLineA, "", kSnippet, "", kLineB},
       {kLetter},
       {kLineA, kSnippet, kLineC, kLetter}},
      {"a run of stamp lines keeps its first",
       {kLineA, kLetter, kLineB, kMemoKept, kLineD, kSnippet},
       {kLetter, kMemoKept},
       {kLineA, kSnippet, kLineC, kLetter, kMemoKept}},
      {"an empty line between two stamps makes them a run",
       {kLineA, "", kLineB, kSnippet},
       {kLetter},
       {kLineA, kSnippet, kLineC, kLetter}},
      {"a file written again is found ignoring case",
       {kLineA, kLetterOtherCase, kSnippet},
       {kLetter},
       {kLineA, kSnippet, kLineC, kLetter}},
      {"the keep mark is part of the line",
       {kLineA, kMemoKept.substr(0, kMemoKept.size() - 2), kSnippet},
       {kMemoKept},
       {kLineA, kMemoKept.substr(0, kMemoKept.size() - 2), kSnippet, kLineC, kMemoKept}},
      {"files not written again stay under their stamps",
       {kLineA, kInvoice, kLineB, kSnippet},
       {kLetter},
       {kLineA, kInvoice, kLineB, kSnippet, kLineC, kLetter}},
      {"an old log of stamp lines only", {kLineA, kLineB}, {kLetter}, {kLineC, kLetter}},
      {"an empty old log", {}, {kLetter}, {kLineC, kLetter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteOldLog(c.old);
    TStringList updateList = ListOf(c.updateList);
    WriteUpdateLog(updateList, kStampC, TInstallScope::kAllUsers, log_);
    EXPECT_EQ(SplitTextLines(ReadLog()), c.expected);
  }
}

TEST_F(UpdateLogTest, OldLinesEndedByLoneLineBreaksAreReadAsLines) {
  CreateDirectoryW(dataRoot_.c_str(), nullptr);
  WriteFileForTest(updateLog_, kLineA + "\n" + kLetter + "\r" + kSnippet);
  TStringList updateList = ListOf({kLetter});

  WriteUpdateLog(updateList, kStampC, TInstallScope::kAllUsers, log_);

  EXPECT_EQ(ReadLog(), JoinTextLines({kLineA, kSnippet, kLineC, kLetter}));
}

TEST_F(UpdateLogTest, AnEmptyListTouchesNothing) {
  TStringList nothing;
  // No old log: neither the file nor the data root is made, and nothing is logged.
  WriteUpdateLog(nothing, kStampC, TInstallScope::kAllUsers, log_);
  EXPECT_FALSE(Exists(dataRoot_));
  EXPECT_TRUE(log_.Lines.Empty());

  // An old log, even one the merge would tidy, keeps its bytes.
  CreateDirectoryW(dataRoot_.c_str(), nullptr);
  const std::string oldBytes = kLineA + "\n\r\n" + kLetter + "\r\n" + kLineB;
  WriteFileForTest(updateLog_, oldBytes);
  WriteUpdateLog(nothing, kStampC, TInstallScope::kAllUsers, log_);
  EXPECT_EQ(ReadLog(), oldBytes);
}

// The old log held open by another program: without sharing at all, it cannot be read; shared
// for reading only, it is read but the new log cannot be renamed over it. Either way the error
// reaches the caller and the old log keeps its bytes.
TEST_F(UpdateLogTest, ALogThatCannotBeReadOrWrittenRaisesAndStaysAsItWas) {
  const struct {
    const char* label;
    DWORD shareMode;
    DWORD windowsError;
  } cases[] = {
      {"held without sharing", 0, ERROR_SHARING_VIOLATION},
      {"held shared for reading", FILE_SHARE_READ, ERROR_ACCESS_DENIED},
  };
  const std::string oldBytes = JoinTextLines({kLineA, kLetter, kLineB, kSnippet});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteOldLog(SplitTextLines(oldBytes));
    const HANDLE held = CreateFileW(updateLog_.c_str(), GENERIC_READ, c.shareMode, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TStringList updateList = ListOf({kLetter});
    try {
      WriteUpdateLog(updateList, kStampC, TInstallScope::kAllUsers, log_);
      ADD_FAILURE() << "no error raised";
    } catch (const ETextFileError& error) {
      EXPECT_EQ(error.WindowsError(), c.windowsError);
    }
    CloseHandle(held);
    EXPECT_EQ(ReadLog(), oldBytes);
  }
}

// A folder named Update.log is no old log to read, and leaves no room for a new one.
TEST_F(UpdateLogTest, AFolderInPlaceOfTheLogRaisesAndStays) {
  CreateDirectoryW(dataRoot_.c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryW(updateLog_.c_str(), nullptr));
  WriteFileForTest(updateLog_ + L"\\inside.txt", "kept");
  TStringList updateList = ListOf({kLetter});

  EXPECT_THROW(WriteUpdateLog(updateList, kStampC, TInstallScope::kAllUsers, log_), ETextFileError);

  const DWORD attributes = GetFileAttributesW(updateLog_.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  std::string inside;
  EXPECT_TRUE(ReadWholeFileForTest(updateLog_ + L"\\inside.txt", inside));
  EXPECT_EQ(inside, "kept");
}

}  // namespace
