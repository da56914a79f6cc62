// Path helpers: separators, case-insensitive comparison, folder tests and creation and
// whole-file writes, against the real Win32 under Wine.
#include "system/path_helpers.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf_text.h"
#include "tests/support/test_folder.h"

namespace {

std::string Narrow(std::wstring_view text) { return WideToUtf8(text); }

std::wstring CurrentDirectoryForTest() {
  wchar_t buffer[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  return buffer;
}

std::wstring WithForwardSlashes(std::wstring path) {
  for (wchar_t& ch : path) {
    if (ch == L'\\') ch = L'/';
  }
  return path;
}

// --- Comparison ---

TEST(PathHelpersTest, SameTextIgnoresCaseAccentedLettersIncluded) {
  const struct {
    std::wstring a, b;
    bool same;
  } cases[] = {
      {L"C:\\Program Files", L"c:\\PROGRAM FILES", true},
      {L"\u00E9t\u00E9", L"\u00C9T\u00C9", true},                // été / ÉTÉ
      {L"\u00E0 d\u00E9couper", L"\u00C0 D\u00C9COUPER", true},  // à découper
      {L"Mod\u00E8les", L"MOD\u00C8LES", true},                  // Modèles
      {L"Caract\u00E8res", L"caract\u00E8res", true},
      {L"e", L"\u00E9", false},  // an accent is not a case
      {L"a", L"\u00E0", false},
      {L"C:\\Docs", L"C:\\Docs\\", false},
      {L"", L"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SameText(c.a, c.b), c.same) << Narrow(c.a) << " / " << Narrow(c.b);
  EXPECT_EQ(UpperCase(L"\u00e9\u00e0\u00e8\u00e7\u00f4x"), L"\u00c9\u00c0\u00c8\u00c7\u00d4X");
}

TEST(PathHelpersTest, IsPathPrefixComparesThePrefixLengthOnly) {
  const struct {
    std::wstring text, prefix;
    bool expected;
  } cases[] = {
      {L"C:\\Program Files (x86)\\Corvelle", L"C:\\Program Files", true},  // no separator check
      {L"c:\\program files\\Corvelle", L"C:\\PROGRAM FILES", true},
      {L"C:\\Program Files", L"C:\\Program Files", true},
      {L"C:\\\u00C9diteur\\x", L"c:\\\u00e9diteur", true},
      {L"anything", L"", true},
      {L"", L"", true},
      {L"C:\\Program", L"C:\\Program Files", false},  // shorter than the prefix
      {L"", L"C:\\", false},
      {L"D:\\Program Files\\Corvelle", L"C:\\Program Files", false},
      {L"C:\\Programme\\Corvelle", L"C:\\Program Files", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPathPrefix(c.text, c.prefix), c.expected) << Narrow(c.text) << " / " << Narrow(c.prefix);
  }
}

TEST(PathHelpersTest, GetSpecialFolderGivesExistingFoldersAndEmptyForUnknownOnes) {
  for (const int csidl : {kCsidlPersonal, kCsidlCommonAppData, kCsidlProgramFiles}) {
    const std::wstring folder = GetSpecialFolder(csidl);
    ASSERT_FALSE(folder.empty()) << csidl;
    EXPECT_NE(folder.back(), L'\\') << csidl;  // as the shell gives it, no backslash added
    EXPECT_TRUE(DirExists(folder)) << csidl;
  }
  EXPECT_EQ(GetSpecialFolder(0x7E), L"");  // no such folder
}

// --- Folder test ---

class PathHelpersDirExistsTest : public testing::Test {
 protected:
  void SetUp() override {
    original_ = CurrentDirectoryForTest();
    folder_ = FreshTestFolder();
    CreateDirectoryW((folder_ + L"Sous-dossier").c_str(), nullptr);
    WriteFileForTest(folder_ + L"fichier.txt", "x");
  }
  void TearDown() override { SetCurrentDirectoryW(original_.c_str()); }

  std::wstring original_;
  std::wstring folder_;
};

TEST_F(PathHelpersDirExistsTest, AcceptsOnlyTheFullSpellingWindowsReportsBack) {
  const std::wstring sub = folder_ + L"Sous-dossier";
  const struct {
    std::wstring path;
    bool exists;
  } cases[] = {
      {sub, true},
      {sub + L"\\", true},
      {sub + L"/", true},  // the final slash counts as the final backslash
      {UpperCase(sub), true},
      {L"c" + sub.substr(1), true},
      {L"C:\\", true},
      {L"", false},
      {folder_ + L"fichier.txt", false},
      {folder_ + L"Manquant", false},
      {WithForwardSlashes(sub), false},      // Windows reports backslashes
      {sub + L"\\..\\Sous-dossier", false},  // Windows reports the folder without ".."
      {L"Sous-dossier", false},              // relative, though it exists below the current one
      {L"C:", true},                         // a bare drive means its root
  };
  for (const auto& c : cases) {
    // Start from the test folder, so a relative path would find its folder.
    ASSERT_TRUE(SetCurrentDirectoryW(folder_.c_str()));
    const std::wstring before = CurrentDirectoryForTest();
    EXPECT_EQ(DirExists(c.path), c.exists) << Narrow(c.path);
    EXPECT_EQ(CurrentDirectoryForTest(), before) << "current directory not restored after " << Narrow(c.path);
  }
}

// --- Folder creation ---

// What ForceDirs reported, one "Made Dir: " line per folder, as the installation log records it.
class PathHelpersForceDirsTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder(); }

  TMadeCallback Recorder() {
    return [this](TMadeKind kind, const std::wstring& path) {
      EXPECT_EQ(kind, TMadeKind::kFolder);
      reported_.push_back("Made Dir: " + WideToUtf8(path));
    };
  }

  std::wstring folder_;
  std::vector<std::string> reported_;
};

TEST_F(PathHelpersForceDirsTest, CreatesAndReportsEveryMissingLevelOutermostFirst) {
  const std::wstring levels[] = {folder_ + L"A\\", folder_ + L"A\\Mod\u00E8les\\", folder_ + L"A\\Mod\u00E8les\\C\\",
                                 folder_ + L"A\\Mod\u00E8les\\C\\D\\"};
  ForceDirs(levels[3], Recorder());

  std::vector<std::string> expected;
  for (const std::wstring& level : levels) {
    expected.push_back("Made Dir: " + WideToUtf8(level));
    EXPECT_TRUE(DirExists(level)) << Narrow(level);
  }
  EXPECT_EQ(reported_, expected);

  // Nothing is reported for folders that exist; only the new level of a longer path is.
  reported_.clear();
  ForceDirs(levels[3], Recorder());
  ForceDirs(levels[0], Recorder());
  EXPECT_TRUE(reported_.empty());
  ForceDirs(folder_ + L"A\\E\\", Recorder());
  EXPECT_EQ(reported_, std::vector<std::string>{"Made Dir: " + WideToUtf8(folder_ + L"A\\E\\")});
}

TEST_F(PathHelpersForceDirsTest, ReportsEachLevelAsGiven) {
  // Without a final backslash the deepest level is reported as given; its parents end in one.
  ForceDirs(folder_ + L"X\\Y", Recorder());
  EXPECT_EQ(reported_, (std::vector<std::string>{"Made Dir: " + WideToUtf8(folder_ + L"X\\"),
                                                 "Made Dir: " + WideToUtf8(folder_ + L"X\\Y")}));
  EXPECT_TRUE(DirExists(folder_ + L"X\\Y"));
}

TEST_F(PathHelpersForceDirsTest, ReportsFoldersItCouldNotCreate) {
  // A file stands where a folder should be: neither level can be created, both are reported.
  WriteFileForTest(folder_ + L"bloque", "x");
  ForceDirs(folder_ + L"bloque\\Sous\\", Recorder());
  EXPECT_EQ(reported_, (std::vector<std::string>{"Made Dir: " + WideToUtf8(folder_ + L"bloque\\"),
                                                 "Made Dir: " + WideToUtf8(folder_ + L"bloque\\Sous\\")}));
  EXPECT_FALSE(DirExists(folder_ + L"bloque\\Sous\\"));
}

// Within a run of writes a folder found or made is not looked at again, and what is reported is
// what the same calls report one by one; a folder that could not be made is tried again.
TEST_F(PathHelpersForceDirsTest, ARunRemembersTheFoldersItFoundOrMade) {
  TKnownFolders known;
  const std::wstring letters = folder_ + L"Mod\u00E8les\\Courrier\\";
  ForceDirs(letters, Recorder(), known);
  ForceDirs(folder_ + L"Mod\u00E8les\\Divers\\", Recorder(), known);
  EXPECT_EQ(reported_, (std::vector<std::string>{"Made Dir: " + WideToUtf8(folder_ + L"Mod\u00E8les\\"),
                                                 "Made Dir: " + WideToUtf8(letters),
                                                 "Made Dir: " + WideToUtf8(folder_ + L"Mod\u00E8les\\Divers\\")}));
  EXPECT_TRUE(known.Contains(letters) && known.Contains(folder_ + L"Mod\u00E8les\\"));

  // Removed behind the run's back, a known folder is not made again until the run forgets.
  ASSERT_TRUE(RemoveDirectoryW(letters.c_str()));
  reported_.clear();
  ForceDirs(letters, Recorder(), known);
  EXPECT_TRUE(reported_.empty());
  known.Clear();
  ForceDirs(letters, Recorder(), known);
  EXPECT_EQ(reported_, std::vector<std::string>{"Made Dir: " + WideToUtf8(letters)});

  WriteFileForTest(folder_ + L"bloque", "x");
  reported_.clear();
  ForceDirs(folder_ + L"bloque\\", Recorder(), known);
  ForceDirs(folder_ + L"bloque\\", Recorder(), known);
  EXPECT_EQ(reported_.size(), 2u) << "a folder that could not be made is tried each time";
  EXPECT_FALSE(known.Contains(folder_ + L"bloque\\"));
}

TEST_F(PathHelpersForceDirsTest, CreatesWithNobodyToTellAndIgnoresAnEmptyPath) {
  ForceDirs(folder_ + L"Mod\u00E8les\\Courrier\\");
  EXPECT_TRUE(DirExists(folder_ + L"Mod\u00E8les\\Courrier\\"));

  ForceDirs(L"", Recorder());
  EXPECT_TRUE(reported_.empty());
}

class PathHelpersFileTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder(); }
  std::wstring folder_;
};

// --- Whole-file writes ---

TEST_F(PathHelpersFileTest, WriteWholeFileCreatesOrReplacesTheWholeContent) {
  const struct {
    const char* name;
    std::string before;  // empty: no file before
    std::string bytes;
  } cases[] = {
      {"nouveau.dat", "", std::string("\x01\x00\x00\x00\x31", 5)},
      {"plus-long.dat", "un contenu bien plus long", "court"},
      {"vide-neuf.dat", "", ""},
      {"vide.dat", "contenu", ""},
  };
  for (const auto& c : cases) {
    const std::wstring path = CombinePath(folder_, c.name);
    if (!c.before.empty()) WriteFileForTest(path, c.before);
    WriteWholeFile(path, c.bytes);
    std::string written;
    ASSERT_TRUE(ReadWholeFileForTest(path, written)) << c.name;
    EXPECT_EQ(written, c.bytes) << c.name;
  }
  // A missing folder: nothing is created and nothing is reported.
  WriteWholeFile(folder_ + L"absent\\x.dat", "x");
  EXPECT_EQ(GetFileAttributesW((folder_ + L"absent").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
