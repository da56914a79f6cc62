// Writing planned files: file dates, folders and log lines, replaced files, and what silent and
// interactive installations do when a file cannot be written.
#include "install/file_extraction.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/utf_text.h"
#include "install/install_log.h"
#include "system/local_time.h"
#include "system/path_helpers.h"
#include "tests/support/test_catalogue.h"
#include "tests/support/test_folder.h"
#include "texts/message_box.h"
#include "tools/payload_container.h"

namespace {

using TLines = std::vector<std::string>;

using TRecord = TTestRecord;

std::unique_ptr<TAttachedFiles> Catalogue(const std::vector<TRecord>& records) { return MakeCatalogue(records); }

// The file's last-write time in local time, milliseconds included.
TDateTime LocalWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) << WideToUtf8(path);
  FILETIME local;
  SYSTEMTIME fields = {};
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &fields);
  return EncodeDateTime(
      {fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond, fields.wMilliseconds});
}

// The file's last-access time, in UTC ticks.
ULONGLONG LastAccessTicks(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) << WideToUtf8(path);
  return ULONGLONG{data.ftLastAccessTime.dwHighDateTime} << 32 | data.ftLastAccessTime.dwLowDateTime;
}

// The current time in UTC ticks.
ULONGLONG NowTicks() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return ULONGLONG{now.dwHighDateTime} << 32 | now.dwLowDateTime;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string Content(const std::wstring& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFileForTest(path, bytes)) << WideToUtf8(path) << " missing";
  return bytes;
}

const TDateTime kStamp = EncodeDateTime({2024, 3, 14, 10, 20, 30});

// ---- Writing files ----

class FileExtractionTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder(); }

  void Plan(TAttachedFiles& files, std::size_t record, const std::wstring& target, bool logged) {
    plan_.Items.push_back({&files.Files[record], target, logged});
  }

  TLines LogLines() const { return log_.Lines.Lines(); }

  std::string Utf8(const std::wstring& path) const { return WideToUtf8(path); }

  std::wstring folder_;
  TInstallPlan plan_;
  TInstallLog log_;  // a log that read no earlier Install.log
};

TEST_F(FileExtractionTest, MakesMissingFoldersAndLogsOnlyLoggedItems) {
  auto files = Catalogue({{"a.txt", kStamp, "AAA"}, {"b.txt", kStamp, "BB"}, {"c.txt", kStamp, "C"}});
  const std::wstring a = folder_ + L"Niveau 1\\Niveau 2\\Niveau 3\\a.txt";
  const std::wstring b = folder_ + L"Autre\\Mod\u00E8les\\b.txt";
  const std::wstring c = folder_ + L"Autre\\Mod\u00E8les\\Plus\\c.txt";
  Plan(*files, 0, a, true);
  Plan(*files, 1, b, false);
  Plan(*files, 2, c, true);

  ASSERT_TRUE(RunPlan(plan_, log_, TOnWriteFailure::kAskUser));
  EXPECT_EQ(Content(a), "AAA");
  EXPECT_EQ(Content(b), "BB");
  EXPECT_EQ(Content(c), "C");
  // The unlogged item made "Autre\" and "Autre\Modèles\" without a trace.
  EXPECT_EQ(LogLines(), (TLines{
                            "Made Dir: " + Utf8(folder_) + "Niveau 1\\",
                            "Made Dir: " + Utf8(folder_) + "Niveau 1\\Niveau 2\\",
                            "Made Dir: " + Utf8(folder_) + "Niveau 1\\Niveau 2\\Niveau 3\\",
                            "File Copy: " + Utf8(a),
                            "Made Dir: " + Utf8(folder_) + "Autre\\Mod\xC3\xA8les\\Plus\\",
                            "File Copy: " + Utf8(c),
                        }));
  EXPECT_EQ(log_.Suppression, 0);
}

// The installing page names each file before it is written: the progress is told in plan
// order, with the count, and a file told of is not yet on disk.
TEST_F(FileExtractionTest, ProgressIsToldOfEachFileBeforeItIsWritten) {
  auto files = Catalogue({{"a.txt", kStamp, "A"}, {"b.txt", kStamp, "B"}});
  Plan(*files, 0, folder_ + L"a.txt", true);
  Plan(*files, 1, folder_ + L"b.txt", false);
  std::vector<std::string> told;
  ASSERT_TRUE(RunPlan(plan_, log_, TOnWriteFailure::kAskUser,
                      [&](std::size_t index, std::size_t count, const TFileToInstall& item) {
                        told.push_back(std::to_string(index) + "/" + std::to_string(count) + " " +
                                       WideToUtf8(item.Source->Name) + (IsFile(item.Target) ? " present" : " absent"));
                      }));
  EXPECT_EQ(told, (std::vector<std::string>{"0/2 a.txt absent", "1/2 b.txt absent"}));
}

TEST_F(FileExtractionTest, AZeroByteRecordGivesAnEmptyFileWithItsDate) {
  auto files = Catalogue({{"vide.txt", kStamp, ""}});
  const std::wstring target = folder_ + L"vide.txt";
  WriteFileForTest(target, "earlier content");
  constexpr ULONGLONG kTwoSecondTicks = 20'000'000;
  const ULONGLONG before = NowTicks() - kTwoSecondTicks;
  ASSERT_TRUE(InstallFile(files->Files[0], target, log_, TOnWriteFailure::kAskUser));
  EXPECT_EQ(LocalWriteTime(target), kStamp);
  // Only the last-write time takes the stamp. (Wine on a Linux file system reports the
  // last-write time as creation time, so only the last-access time can show it here.)
  EXPECT_GE(LastAccessTicks(target), before);
  EXPECT_EQ(Content(target), "");
  EXPECT_EQ(LogLines(), TLines{"File Copy: " + Utf8(target)});
}

struct TDateCase {
  const char* label;
  TDateTime stamp;
  TDateTime fileDate;  // local last-write time expected; 0 for the time of writing
};

TEST_F(FileExtractionTest, FilesTakeTheStampAtDosResolution) {
  const TDateCase cases[] = {
      {"even seconds", kStamp, kStamp},
      {"odd seconds: one second earlier", EncodeDateTime({2024, 3, 14, 10, 20, 31}), kStamp},
      {"milliseconds dropped", EncodeDateTime({2024, 3, 14, 10, 20, 31, 999}), kStamp},
      {"first DOS day", EncodeDateTime({1980, 1, 1}), EncodeDateTime({1980, 1, 1})},
      {"last DOS year", EncodeDateTime({2107, 12, 31, 23, 59, 59}), EncodeDateTime({2107, 12, 31, 23, 59, 58})},
      {"before 1980", EncodeDateTime({1979, 12, 31, 23, 59, 58}), 0},
      {"after 2107", EncodeDateTime({2108, 1, 1}), 0},
  };
  int index = 0;
  for (const TDateCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto files = Catalogue({{"f.txt", c.stamp, "data"}});
    const std::wstring target = folder_ + std::to_wstring(++index) + L".txt";
    const TDateTime before = LocalNow();
    ASSERT_TRUE(InstallFile(files->Files[0], target, log_, TOnWriteFailure::kAskUser));
    const TDateTime after = LocalNow();
    EXPECT_EQ(Content(target), "data");
    if (c.fileDate != 0) {
      EXPECT_EQ(LocalWriteTime(target), c.fileDate);
    } else {
      // The file keeps the moment it was written, give or take the file system's resolution.
      constexpr TDateTime kSlack = 2.0 / 86400;
      EXPECT_GE(LocalWriteTime(target), before - kSlack);
      EXPECT_LE(LocalWriteTime(target), after + kSlack);
    }
  }
  EXPECT_EQ(LogLines().size(), std::size(cases));
}

TEST_F(FileExtractionTest, AnExistingNewerFileIsReplacedAndRedated) {
  const std::wstring target = folder_ + L"cwp.exe";
  WriteFileForTest(target, "a newer and much longer program than the one in the payload");
  const TDateTime newer = EncodeDateTime({2030, 6, 1, 12, 0, 0});
  ASSERT_TRUE(InstallFile(Catalogue({{"x", newer, "x"}})->Files[0], target, log_, TOnWriteFailure::kAskUser));
  ASSERT_EQ(LocalWriteTime(target), newer);

  auto files = Catalogue({{"cwp.exe", kStamp, "MZ program"}});
  ASSERT_TRUE(InstallFile(files->Files[0], target, log_, TOnWriteFailure::kAskUser));
  EXPECT_EQ(Content(target), "MZ program");
  EXPECT_EQ(LocalWriteTime(target), kStamp);
}

// ---- Files that cannot be written ----

// Stands in for the user: answers each question in turn, optionally clearing the way first.
struct TAnswer {
  bool clearBlock;  // remove the folder that stands in place of the file before answering
  TMessageResult result;
};

struct TQuestion {
  std::string text;
  TMessageKind kind;
  TMessageButtons buttons;
};

class FailingPlanTest : public FileExtractionTest {
 protected:
  // The answering function stands in for the user during the test only.
  void TearDown() override { SetMessageAnswerer(nullptr); }

  static constexpr const char* kContents[] = {"program", "lettre", "licence"};

  // Three files, the second one unlogged, and a folder in place of file number `blocked`.
  void MakePlan(std::size_t blocked) {
    plan_ = {};
    files_ = Catalogue({{"cwp.exe", kStamp, kContents[0]},
                        {"Mod\xC3\xA8les de document\\Lettre.rtf", kStamp, kContents[1]},
                        {"Licence.txt", kStamp, kContents[2]}});
    targets_ = {folder_ + L"cwp.exe", folder_ + L"Mod\u00E8les de document\\Lettre.rtf", folder_ + L"Licence.txt"};
    for (std::size_t i = 0; i < targets_.size(); ++i) Plan(*files_, i, targets_[i], i != 1);
    CreateDirectoryW((folder_ + L"Mod\u00E8les de document").c_str(), nullptr);
    blockedFolder_ = targets_[blocked];
    ASSERT_TRUE(CreateDirectoryW(blockedFolder_.c_str(), nullptr));
  }

  void AnswerWith(std::vector<TAnswer> answers) {
    SetMessageAnswerer(
        [this, answers](std::string_view text, TMessageKind kind, TMessageButtons buttons) -> TMessageResult {
          const std::size_t n = questions_.size();
          questions_.push_back({std::string(text), kind, buttons});
          if (n >= answers.size()) {
            ADD_FAILURE() << "asked more often than expected";
            return kResultAbort;
          }
          if (answers[n].clearBlock) {
            EXPECT_TRUE(RemoveDirectoryW(blockedFolder_.c_str()));
          }
          return answers[n].result;
        });
  }

  std::vector<bool> Written() const {
    std::vector<bool> written;
    for (const std::wstring& target : targets_) written.push_back(IsFile(target));
    return written;
  }

  TLines CopyLines(const std::vector<std::size_t>& indexes) const {
    TLines lines;
    for (std::size_t i : indexes) lines.push_back("File Copy: " + WideToUtf8(targets_[i]));
    return lines;
  }

  std::unique_ptr<TAttachedFiles> files_;
  std::vector<std::wstring> targets_;
  std::wstring blockedFolder_;
  std::vector<TQuestion> questions_;
};

TEST_F(FailingPlanTest, ASilentRunStopsAtTheFirstFileWithoutAsking) {
  MakePlan(1);
  AnswerWith({});
  EXPECT_FALSE(RunPlan(plan_, log_, TOnWriteFailure::kStop));
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(Written(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(LogLines(), CopyLines({0}));
  EXPECT_EQ(log_.Suppression, 0);
}

TEST_F(FailingPlanTest, SilentFailureKeepsAnOuterSuppression) {
  MakePlan(0);
  SuppressLog(log_);
  EXPECT_FALSE(RunPlan(plan_, log_, TOnWriteFailure::kStop));
  EXPECT_EQ(log_.Suppression, 1);
  ResumeLog(log_);
  EXPECT_EQ(Written(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(LogLines().empty());
}

struct TInteractiveCase {
  const char* label;
  std::size_t blocked;
  std::vector<TAnswer> answers;
  bool result;
  std::vector<bool> written;
  std::vector<std::size_t> copied;  // files with a "File Copy: " line, in order
};

TEST_F(FailingPlanTest, InteractiveRunAsksAbortRetryIgnore) {
  const TInteractiveCase cases[] = {
      {"Retry once the file is free", 1, {{true, kResultRetry}}, true, {true, true, true}, {0, 2}},
      {"Retry while still blocked asks again",
       0,
       {{false, kResultRetry}, {false, kResultRetry}, {true, kResultRetry}},
       true,
       {true, true, true},
       {0, 2}},
      // A box Windows could not show answers 1: the installation stops instead of asking for ever.
      {"A box that cannot be shown stops", 1, {{false, kResultOK}}, false, {true, false, false}, {0}},
      {"Ignore moves on", 0, {{false, kResultIgnore}}, true, {false, true, true}, {2}},
      {"Ignore an unlogged file", 1, {{false, kResultIgnore}}, true, {true, false, true}, {0, 2}},
      {"Abort on the third file", 2, {{false, kResultAbort}}, false, {true, true, false}, {0}},
      {"Abort after a retry", 2, {{false, kResultRetry}, {false, kResultAbort}}, false, {true, true, false}, {0}},
  };
  for (const TInteractiveCase& c : cases) {
    SCOPED_TRACE(c.label);
    folder_ = FreshTestFolder();
    log_.Lines.Clear();
    questions_.clear();
    MakePlan(c.blocked);
    AnswerWith(c.answers);

    EXPECT_EQ(RunPlan(plan_, log_, TOnWriteFailure::kAskUser), c.result);
    EXPECT_EQ(questions_.size(), c.answers.size());
    // The message names the file in quotes, accented letters as UTF-8.
    std::string quotedPath = "\"";
    quotedPath += WideToUtf8(targets_[c.blocked]);
    quotedPath += '"';
    for (const TQuestion& question : questions_) {
      EXPECT_NE(question.text.find(quotedPath), std::string::npos) << question.text;
      EXPECT_EQ(question.kind, mkError);
      EXPECT_EQ(question.buttons, (TMessageButtons{mbAbort, mbRetry, mbIgnore}));
    }
    EXPECT_EQ(Written(), c.written);
    EXPECT_EQ(LogLines(), CopyLines(c.copied));
    EXPECT_EQ(log_.Suppression, 0);
    if (c.written[c.blocked]) {
      EXPECT_EQ(Content(targets_[c.blocked]), kContents[c.blocked]);
    }
  }
}

}  // namespace
