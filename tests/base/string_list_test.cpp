// String lists: editing, stable sort, search, and loading and saving through Windows with the
// failures it reports.
#include "base/string_list.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/utf_text.h"
#include "tests/support/test_folder.h"

namespace {

using namespace std::string_literals;
using TLines = std::vector<std::string>;

// ---- Editing, sorting, searching ----

TStringList ListOf(const TLines& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}

TEST(StringListTest, InsertAndDeleteAtEitherEndAndInside) {
  TStringList list = ListOf({"b", "d"});
  list.Insert(0, "a");
  list.Insert(2, "c");
  list.Insert(4, "e");
  EXPECT_EQ(list.Lines(), (TLines{"a", "b", "c", "d", "e"}));

  list.Delete(4);
  list.Delete(0);
  list.Delete(1);
  EXPECT_EQ(list.Lines(), (TLines{"b", "d"}));
}

// Compares the key before '#' without regard to ASCII case; what follows tells equal lines apart.
int CompareKeys(const std::string& a, const std::string& b) {
  const std::string keyA = a.substr(0, a.find('#'));
  const std::string keyB = b.substr(0, b.find('#'));
  for (std::size_t i = 0; i < keyA.size() && i < keyB.size(); ++i) {
    const int diff =
        std::tolower(static_cast<unsigned char>(keyA[i])) - std::tolower(static_cast<unsigned char>(keyB[i]));
    if (diff != 0) return diff;
  }
  return static_cast<int>(keyA.size()) - static_cast<int>(keyB.size());
}

TEST(StringListTest, SortKeepsTheOrderOfEqualLines) {
  // Enough lines, with many equal ones, that an unstable sort would shuffle them.
  const char* const keys[] = {"cd", "Ab", "b", "AB", "Cd", "B", "ab"};
  TLines original;
  for (int i = 0; i < 42; ++i) original.push_back(std::string(keys[i % 7]) + "#" + std::to_string(i));
  TStringList list = ListOf(original);

  list.Sort(CompareKeys);

  TLines expected;
  for (const char* key : {"ab", "b", "cd"}) {
    for (const std::string& line : original) {
      if (CompareKeys(line, key) == 0) expected.push_back(line);
    }
  }
  EXPECT_EQ(list.Lines(), expected);
}

TEST(StringListTest, SortOfNoLinesOrOneLine) {
  TStringList none;
  none.Sort(CompareKeys);
  EXPECT_TRUE(none.Empty());
  TStringList one = ListOf({"x#1"});
  one.Sort(CompareKeys);
  EXPECT_EQ(one.Lines(), (TLines{"x#1"}));
}

TEST(StringListTest, IndexOfFindsTheFirstEqualLine) {
  const TStringList list = ListOf({"b#0", "A#1", "a#2", "c#3"});
  EXPECT_EQ(list.IndexOf("a", CompareKeys), 1u);
  EXPECT_EQ(list.IndexOf("C#other", CompareKeys), 3u);
  EXPECT_EQ(list.IndexOf("B", CompareKeys), 0u);
  EXPECT_EQ(list.IndexOf("d", CompareKeys), std::nullopt);
  EXPECT_EQ(TStringList().IndexOf("a", CompareKeys), std::nullopt);
}

// ---- Files ----

// Opens a file with no sharing at all, as another program holding it would.
class TLockedFile {
 public:
  explicit TLockedFile(const std::wstring& path)
      : handle_(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~TLockedFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool Locked() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class StringListFileTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder(); }
  std::wstring folder_;
};

TEST_F(StringListFileTest, LoadReplacesTheLinesWithTheFileText) {
  const std::wstring path = folder_ + L"Install.log";
  WriteFileForTest(path,
                   "Made Dir: C:\\A\\\r\nFile Copy: C:\\A\\cwp.exe\rlone CR\nlone LF\r\n\r\nafter empty\0"
                   "hidden after NUL\r\n"s);
  TStringList list = ListOf({"earlier line"});

  list.LoadFromFile(path);

  EXPECT_EQ(list.Lines(),
            (TLines{"Made Dir: C:\\A\\", "File Copy: C:\\A\\cwp.exe", "lone CR", "lone LF", "", "after empty"}));
}

TEST_F(StringListFileTest, LoadOfAnEmptyFileGivesNoLines) {
  const std::wstring path = folder_ + L"empty.log";
  WriteFileForTest(path, "");
  TStringList list = ListOf({"earlier line"});
  list.LoadFromFile(path);
  EXPECT_TRUE(list.Empty());
}

TEST_F(StringListFileTest, LoadOfAFileLargerThanOneReadChunk) {
  TLines lines;
  for (int i = 0; i < 5000; ++i) {
    lines.push_back("File Copy: C:\\Corvelle\\Collections d'inserts\\" + std::to_string(i));
  }
  const std::wstring path = folder_ + L"long.log";
  WriteFileForTest(path, JoinTextLines(lines));
  TStringList list;
  list.LoadFromFile(path);
  EXPECT_EQ(list.Lines(), lines);
}

struct TLoadFailure {
  const char* label;
  std::wstring name;  // inside the test folder
  std::uint32_t windowsError;
};

TEST_F(StringListFileTest, LoadFailuresThrowAndLeaveTheLines) {
  CreateDirectoryW((folder_ + L"a folder").c_str(), nullptr);
  WriteFileForTest(folder_ + L"locked.log", "a line\r\n");
  const TLockedFile locked(folder_ + L"locked.log");
  ASSERT_TRUE(locked.Locked());

  const TLoadFailure failures[] = {
      {"missing file", L"Caf\u00E9.log", ERROR_FILE_NOT_FOUND},
      {"missing folder", L"no such folder\\Install.log", ERROR_PATH_NOT_FOUND},
      {"folder in place of the file", L"a folder", ERROR_ACCESS_DENIED},
      {"file locked by another program", L"locked.log", ERROR_SHARING_VIOLATION},
  };
  for (const TLoadFailure& failure : failures) {
    SCOPED_TRACE(failure.label);
    const std::wstring path = folder_ + failure.name;
    TStringList list = ListOf({"kept", "as it was"});
    try {
      list.LoadFromFile(path);
      ADD_FAILURE() << "no error";
    } catch (const ETextFileError& error) {
      EXPECT_EQ(error.WindowsError(), failure.windowsError);
      EXPECT_NE(std::string(error.what()).find(WideToUtf8(path)), std::string::npos) << error.what();
    }
    EXPECT_EQ(list.Lines(), (TLines{"kept", "as it was"}));
  }
}

TEST_F(StringListFileTest, SaveReplacesALongerFileEntirely) {
  const std::wstring path = folder_ + L"Install.log";
  WriteFileForTest(path, std::string(1000, 'x') + "\r\nold line\r\n");

  ListOf({"Made Dir: C:\\A\\", "", "File Copy: C:\\A\\Licence.txt"}).SaveToFile(path);

  std::string bytes;
  ASSERT_TRUE(ReadWholeFileForTest(path, bytes));
  EXPECT_EQ(bytes, "Made Dir: C:\\A\\\r\n\r\nFile Copy: C:\\A\\Licence.txt\r\n");
}

TEST_F(StringListFileTest, SaveOfNoLinesLeavesAnEmptyFile) {
  const std::wstring path = folder_ + L"Update.log";
  WriteFileForTest(path, "old line\r\n");
  TStringList().SaveToFile(path);
  std::string bytes = "not read";
  ASSERT_TRUE(ReadWholeFileForTest(path, bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(StringListFileTest, SaveThenLoadUnderAnAccentedName) {
  const std::wstring path = folder_ + L"Mod\u00E8les \u00E9t\u00E9.log";
  const TLines lines = {"File Copy: C:\\Mod\xC3\xA8les\\lettre.cwt", "second"};
  ListOf(lines).SaveToFile(path);
  TStringList list;
  list.LoadFromFile(path);
  EXPECT_EQ(list.Lines(), lines);
}

TEST_F(StringListFileTest, SaveFailuresThrowNamingTheFile) {
  CreateDirectoryW((folder_ + L"a folder").c_str(), nullptr);
  WriteFileForTest(folder_ + L"locked.log", "held by another program\r\n");
  const TLockedFile locked(folder_ + L"locked.log");
  ASSERT_TRUE(locked.Locked());

  const TLoadFailure failures[] = {
      {"missing folder", L"no such folder\\Install.log", ERROR_PATH_NOT_FOUND},
      {"folder in place of the file", L"a folder", ERROR_ACCESS_DENIED},
      // The new text is written beside it; renaming it over a file held open is refused.
      {"file locked by another program", L"locked.log", ERROR_ACCESS_DENIED},
  };
  for (const TLoadFailure& failure : failures) {
    SCOPED_TRACE(failure.label);
    const std::wstring path = folder_ + failure.name;
    try {
      ListOf({"a line"}).SaveToFile(path);
      ADD_FAILURE() << "no error";
    } catch (const ETextFileError& error) {
      EXPECT_EQ(error.WindowsError(), failure.windowsError);
      EXPECT_NE(std::string(error.what()).find(WideToUtf8(path)), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(GetFileAttributesW((folder_ + L"a folder").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// ---- Saving replaces the old file whole or not at all ----

// The names in a folder (not below it), sorted.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// The name under which this process writes a save of `name` before renaming it.
std::wstring NewFileName(const std::wstring& name) { return name + L".new-" + std::to_wstring(GetCurrentProcessId()); }

// What stands in the way of replacing the old log.
enum class TObstacle { kHeldWithoutSharing, kReadOnly, kNewFileNameTaken };

struct TSaveObstacle {
  const char* label;
  TObstacle obstacle;
  std::uint32_t windowsError;
};

// Each failure leaves the old file with every byte it had, and nothing beside it but what was
// there before: the half-made new file is gone.
TEST_F(StringListFileTest, FailedSaveLeavesTheOldFileAsItWas) {
  const std::string oldBytes = "Made Dir: C:\\Corvelle\\\r\nFile Copy: C:\\Corvelle\\cwp.exe\r\nno final break \xFF";
  const TSaveObstacle cases[] = {
      {"held open by another program without sharing", TObstacle::kHeldWithoutSharing, ERROR_ACCESS_DENIED},
      {"read-only", TObstacle::kReadOnly, ERROR_ACCESS_DENIED},
      {"the new file's name taken by a folder", TObstacle::kNewFileNameTaken, ERROR_ACCESS_DENIED},
  };
  int index = 0;
  for (const TSaveObstacle& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring folder = folder_ + std::to_wstring(++index) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"Install.log";
    WriteFileForTest(path, oldBytes);
    std::vector<std::wstring> expectedNames = {L"Install.log"};
    if (c.obstacle == TObstacle::kReadOnly) {
      ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    if (c.obstacle == TObstacle::kNewFileNameTaken) {
      const std::wstring taken = folder + NewFileName(L"Install.log");
      ASSERT_TRUE(CreateDirectoryW(taken.c_str(), nullptr));
      WriteFileForTest(taken + L"\\inside.txt", "kept");
      expectedNames.push_back(NewFileName(L"Install.log"));
    }

    std::optional<TLockedFile> locked;
    if (c.obstacle == TObstacle::kHeldWithoutSharing) {
      locked.emplace(path);
      ASSERT_TRUE(locked->Locked());
    }

    try {
      ListOf({"Made Dir: C:\\Corvelle\\", "a new line"}).SaveToFile(path);
      ADD_FAILURE() << "no error";
    } catch (const ETextFileError& error) {
      EXPECT_EQ(error.WindowsError(), c.windowsError);
      EXPECT_NE(std::string(error.what()).find(WideToUtf8(path)), std::string::npos) << error.what();
    }
    locked.reset();

    std::string bytes;
    ASSERT_TRUE(ReadWholeFileForTest(path, bytes));
    EXPECT_EQ(bytes, oldBytes);
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(NamesIn(folder), expectedNames);
    if (c.obstacle == TObstacle::kReadOnly) {
      EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    if (c.obstacle == TObstacle::kNewFileNameTaken) {
      std::string inside;
      EXPECT_TRUE(ReadWholeFileForTest(folder + NewFileName(L"Install.log") + L"\\inside.txt", inside));
      EXPECT_EQ(inside, "kept");
    }
  }
}

struct TSaveStart {
  const char* label;
  std::optional<std::string> oldBytes;       // the file before the save, if any
  std::optional<std::string> leftoverBytes;  // a new file an earlier process of the same id left
};

// A save that succeeds leaves the new text under the name, and nothing else beside it.
TEST_F(StringListFileTest, SaveLeavesOnlyTheNewFile) {
  const TSaveStart cases[] = {
      {"no file yet", std::nullopt, std::nullopt},
      {"a longer old file", std::string(70000, 'x') + "\r\nold line\r\n", std::nullopt},
      {"a leftover new file of the same name", "old line\r\n", std::string(300, 'y')},
  };
  int index = 0;
  for (const TSaveStart& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring folder = folder_ + std::to_wstring(++index) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"Update.log";
    if (c.oldBytes) WriteFileForTest(path, *c.oldBytes);
    if (c.leftoverBytes) WriteFileForTest(folder + NewFileName(L"Update.log"), *c.leftoverBytes);

    ListOf({"*14B908034C75E640", "C:\\ProgramData\\Corvelle\\Public\\Mod\xC3\xA8les\\Lettre.cwt\t!"}).SaveToFile(path);

    std::string bytes;
    ASSERT_TRUE(ReadWholeFileForTest(path, bytes));
    EXPECT_EQ(bytes, "*14B908034C75E640\r\nC:\\ProgramData\\Corvelle\\Public\\Mod\xC3\xA8les\\Lettre.cwt\t!\r\n");
    EXPECT_EQ(NamesIn(folder), (std::vector<std::wstring>{L"Update.log"}));
  }
}

}  // namespace
