// The data folders an installation's kind and destination decide, made and logged, against the
// real Win32 under Wine.
#include "install/data_folders.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "install/install_log.h"
#include "tests/support/installation_state.h"
#include "tests/support/test_folder.h"
#include "base/utf_text.h"

namespace {

class DataFoldersTest : public InstallationStateTest {
 protected:
  void SetUp() override {
    InstallationStateTest::SetUp();
    folder_ = FreshTestFolder();
  }

  // Opens the installation log of a normal installation without reading any Install.log.
  void OpenLogReadingNothing() {
    OpenInstallLog({});
  }

  std::wstring folder_;  // ends in a backslash
};

TEST_F(DataFoldersTest, MadeFoldersAndFilesBecomeLogLines) {
  OpenLogReadingNothing();
  LogMade(TMadeKind::kFolder, L"C:\\Mod\u00E8les\\");
  LogMade(TMadeKind::kFile, L"C:\\Mod\u00E8les\\Lettre.rtf");
  LogMade(TMadeKind::kFolder, L"C:\\MOD\u00C8LES\\");  // the same folder: recorded once
  EXPECT_EQ(InstallLog->Lines(), (std::vector<std::string>{"Made Dir: C:\\Mod\xC3\xA8les\\",
                                                           "File Copy: C:\\Mod\xC3\xA8les\\Lettre.rtf"}));
}

TEST_F(DataFoldersTest, PortableDataFoldersAreAllTheDestination) {
  const std::wstring destination = folder_ + L"Copie portable";  // missing, no final backslash
  OpenInstallLog({});
  const std::wstring expected = destination + L"\\";
  for (const TDataFolderKind kind : {kDataRoot, kHiddenData, kPublicData}) {
    EXPECT_EQ(GetDataFolder(kind, TInstallKind::kPortable, destination), expected) << kind;
  }
  EXPECT_TRUE(DirExists(expected));
  EXPECT_EQ(InstallLog->Lines(), std::vector<std::string>{"Made Dir: " + WideToUtf8(expected)});
}

TEST_F(DataFoldersTest, NormalDataFoldersLieInTheCommonApplicationData) {
  const std::wstring root = GetSpecialFolder(kCsidlCommonAppData) + L"\\Corvelle\\";
  RemoveTree(root);
  ASSERT_FALSE(DirExists(root));
  const std::wstring destination = ExcludeBackslash(folder_);
  OpenLogReadingNothing();

  // The root is made and logged before the folder inside it.
  EXPECT_EQ(GetDataFolder(kHiddenData, TInstallKind::kNormal, destination), root + L"Hidden\\");
  EXPECT_EQ(InstallLog->Lines(), (std::vector<std::string>{"Made Dir: " + WideToUtf8(root),
                                                           "Made Dir: " + WideToUtf8(root + L"Hidden\\")}));
  EXPECT_EQ(GetDataFolder(kPublicData, TInstallKind::kNormal, destination), root + L"Public\\");
  EXPECT_EQ(GetDataFolder(kDataRoot, TInstallKind::kNormal, destination), root);
  EXPECT_EQ(InstallLog->Count(), 3u);
  EXPECT_EQ((*InstallLog)[2], "Made Dir: " + WideToUtf8(root + L"Public\\"));
  for (const std::wstring& folder : {root, root + L"Hidden\\", root + L"Public\\"}) {
    EXPECT_TRUE(DirExists(folder)) << WideToUtf8(folder);
  }

  // Asked for again, they exist: nothing is logged.
  InstallLog->Clear();
  EXPECT_EQ(GetDataFolder(kPublicData, TInstallKind::kNormal, destination), root + L"Public\\");
  EXPECT_EQ(GetDataFolder(kHiddenData, TInstallKind::kNormal, destination), root + L"Hidden\\");
  EXPECT_TRUE(InstallLog->Empty());
  RemoveTree(root);
}

}  // namespace
