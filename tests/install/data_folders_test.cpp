// The data folders an installation's kind and destination decide, made and logged, against the
// real Win32 under Wine.
#include "install/data_folders.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf_text.h"
#include "tests/support/test_folder.h"

namespace {

class DataFoldersTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder(); }

  std::wstring folder_;  // ends in a backslash
  TInstallLog log_;      // this installation's log, started without reading any Install.log
};

TEST_F(DataFoldersTest, MadeFoldersAndFilesBecomeLogLines) {
  const TMadeCallback made = LogMadeInto(log_);
  made(TMadeKind::kFolder, L"C:\\Mod\u00E8les\\");
  made(TMadeKind::kFile, L"C:\\Mod\u00E8les\\Lettre.rtf");
  made(TMadeKind::kFolder, L"C:\\MOD\u00C8LES\\");  // the same folder: recorded once
  EXPECT_EQ(log_.Lines.Lines(),
            (std::vector<std::string>{"Made Dir: C:\\Mod\xC3\xA8les\\", "File Copy: C:\\Mod\xC3\xA8les\\Lettre.rtf"}));
}

TEST_F(DataFoldersTest, PortableDataFoldersAreAllTheDestination) {
  const std::wstring destination = folder_ + L"Copie portable";  // missing, no final backslash
  const std::wstring expected = destination + L"\\";
  for (const TDataFolderKind kind : {kDataRoot, kHiddenData, kPublicData}) {
    EXPECT_EQ(GetDataFolder(kind, TInstallKind::kPortable, TInstallScope::kAllUsers, destination, log_), expected)
        << kind;
  }
  EXPECT_TRUE(DirExists(expected));
  EXPECT_EQ(log_.Lines.Lines(), std::vector<std::string>{"Made Dir: " + WideToUtf8(expected)});
}

TEST_F(DataFoldersTest, NormalDataFoldersLieInTheCommonApplicationData) {
  const std::wstring root = GetSpecialFolder(kCsidlCommonAppData) + L"\\Corvelle\\";
  RemoveTree(root);
  ASSERT_FALSE(DirExists(root));
  const std::wstring destination = ExcludeBackslash(folder_);

  // The root is made and logged before the folder inside it.
  EXPECT_EQ(GetDataFolder(kHiddenData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination, log_),
            root + L"Hidden\\");
  EXPECT_EQ(log_.Lines.Lines(),
            (std::vector<std::string>{"Made Dir: " + WideToUtf8(root), "Made Dir: " + WideToUtf8(root + L"Hidden\\")}));
  EXPECT_EQ(GetDataFolder(kPublicData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination, log_),
            root + L"Public\\");
  EXPECT_EQ(GetDataFolder(kDataRoot, TInstallKind::kNormal, TInstallScope::kAllUsers, destination, log_), root);
  EXPECT_EQ(log_.Lines.Count(), 3u);
  EXPECT_EQ(log_.Lines[2], "Made Dir: " + WideToUtf8(root + L"Public\\"));
  for (const std::wstring& folder : {root, root + L"Hidden\\", root + L"Public\\"}) {
    EXPECT_TRUE(DirExists(folder)) << WideToUtf8(folder);
  }

  // Asked for again, they exist: nothing is logged.
  log_.Lines.Clear();
  EXPECT_EQ(GetDataFolder(kPublicData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination, log_),
            root + L"Public\\");
  EXPECT_EQ(GetDataFolder(kHiddenData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination, log_),
            root + L"Hidden\\");
  EXPECT_TRUE(log_.Lines.Empty());
  RemoveTree(root);
}

}  // namespace
