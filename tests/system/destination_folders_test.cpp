// Destination and data folders: tidying a typed destination, portable copies, the default
// destination and where the data folders lie, against the real Win32 under Wine.
#include "system/destination_folders.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf_text.h"
#include "system/path_helpers.h"
#include "tests/support/test_folder.h"

namespace {

std::wstring LowerCase(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

class DestinationFoldersTest : public testing::Test {
 protected:
  void SetUp() override {
    programFiles_ = GetSpecialFolder(kCsidlProgramFiles);
    ASSERT_FALSE(programFiles_.empty());
    folder_ = FreshTestFolder();
  }

  std::wstring programFiles_;
  std::wstring folder_;  // ends in a backslash
};

TEST_F(DestinationFoldersTest, NormaliseDestinationTextTidiesWhatWasTyped) {
  const std::wstring pf = programFiles_;
  const std::wstring inPf = pf + L"\\Corvelle";
  const struct {
    std::wstring typed, expected;
  } cases[] = {
      // A bare drive gets the product folder.
      {L"D:", L"D:\\Corvelle"},
      {L"D:\\", L"D:\\Corvelle"},
      // The program-files folder itself, in any case, with or without its backslash.
      {pf, inPf},
      {pf + L"\\", inPf},
      {UpperCase(pf), UpperCase(pf) + L"\\Corvelle"},
      {LowerCase(pf) + L"\\", LowerCase(pf) + L"\\Corvelle"},
      // Any other folder stays as typed, even inside or beside the program-files folder.
      {inPf, inPf},
      {pf + L"\\Traitement de texte\\", pf + L"\\Traitement de texte"},
      {pf + L" (x86)", pf + L" (x86)"},
      {L"D:\\Mes documents\\\u00C9criture", L"D:\\Mes documents\\\u00C9criture"},
      {L"D:Docs", L"D:Docs"},
      // Spaces around the text go, then one final backslash.
      {L"   D:\\Docs  ", L"D:\\Docs"},
      {L" D:\\Docs\\ ", L"D:\\Docs"},
      {L"D:\\Docs \\", L"D:\\Docs "},  // the space before the backslash stays
      // A second final backslash survives: the last component is empty.
      {L"C:\\A\\\\", L"C:\\A\\Corvelle"},
      // No drive and no network share: the program-files folder.
      {L"", inPf},
      {L"    ", inPf},
      {L"Docs\\Lettres", inPf},
      {L"\\Docs", inPf},
      {L"\tD:\\Docs", inPf},  // a tab is not trimmed, so no drive
      // Network paths are kept.
      {L"\\\\serveur\\partage\\x", L"\\\\serveur\\partage\\x"},
      {L"\\\\serveur\\partage\\x\\", L"\\\\serveur\\partage\\x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormaliseDestinationText(c.typed).Text, c.expected) << WideToUtf8(c.typed);
  }
}

TEST_F(DestinationFoldersTest, NormaliseDestinationTextRecognisesAPortableMarkerFile) {
  const std::wstring withFile = folder_ + L"Portable";
  const std::wstring withFolder = folder_ + L"Dossier";
  const std::wstring withNothing = folder_ + L"Vide";
  for (const std::wstring& folder : {withFile, withFolder, withNothing}) CreateDirectoryW(folder.c_str(), nullptr);
  WriteFileForTest(withFile + L"\\Corvelle.ini", "");
  CreateDirectoryW((withFolder + L"\\Corvelle.ini").c_str(), nullptr);
  CreateDirectoryW((withNothing + L"\\Sous").c_str(), nullptr);
  WriteFileForTest(withNothing + L"\\Sous\\Corvelle.ini", "");  // in a subfolder: does not count
  WriteFileForTest(folder_ + L"Corvelle.ini", "");              // in the parent: does not count

  const struct {
    std::wstring typed, text;
    bool portable;
  } cases[] = {
      {withFile, withFile, true},
      {L"  " + withFile + L"\\ ", withFile, true},
      {UpperCase(withFile), UpperCase(withFile), true},
      {withFolder, withFolder, false},  // a folder named Corvelle.ini is no marker
      {withNothing, withNothing, false},
  };
  for (const auto& c : cases) {
    const TNormalisedDestination result = NormaliseDestinationText(c.typed);
    EXPECT_EQ(result.Text, c.text) << WideToUtf8(c.typed);
    EXPECT_EQ(result.HoldsPortableCopy, c.portable) << WideToUtf8(c.typed);
  }
}

TEST_F(DestinationFoldersTest, DefaultDestinationKeepsOnlyAnExistingRememberedFolder) {
  const std::wstring fallback = programFiles_ + L"\\Corvelle";
  const std::wstring existing = ExcludeBackslash(folder_);
  WriteFileForTest(folder_ + L"fichier", "x");
  const struct {
    std::wstring remembered, expected;
  } cases[] = {
      {existing, existing},
      {folder_, folder_},
      {L"", fallback},
      {folder_ + L"Disparu", fallback},
      {folder_ + L"fichier", fallback},
      {L"C:/corvelle-tests", fallback},  // an existing folder not in Windows' own spelling
  };
  for (const auto& c : cases)
    EXPECT_EQ(DefaultDestination(c.remembered, TInstallScope::kAllUsers), c.expected) << WideToUtf8(c.remembered);
}

TEST_F(DestinationFoldersTest, PortableCopiesAreRefusedUnderTheProgramFilesFolder) {
  const std::wstring pf = programFiles_;
  const struct {
    std::wstring destination;
    bool refused;
  } cases[] = {
      {pf, true},
      {pf + L"\\Corvelle", true},
      {UpperCase(pf) + L"\\Corvelle", true},
      {pf + L" (x86)\\Corvelle", true},  // a plain character prefix
      {pf + L"Corvelle", true},
      {pf.substr(0, pf.size() - 1), false},
      {L"D:\\Corvelle", false},
      {ExcludeBackslash(folder_), false},
      {L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPortableDestinationRefused(c.destination), c.refused) << WideToUtf8(c.destination);
  }
}

TEST_F(DestinationFoldersTest, DataFoldersLieInTheCommonApplicationDataAndAreNotMade) {
  const std::wstring root = GetSpecialFolder(kCsidlCommonAppData) + L"\\Corvelle\\";
  RemoveTree(root);
  EXPECT_EQ(DataFolderPath(kDataRoot, TInstallScope::kAllUsers), root);
  EXPECT_EQ(DataFolderPath(kHiddenData, TInstallScope::kAllUsers), root + L"Hidden\\");
  EXPECT_EQ(DataFolderPath(kPublicData, TInstallScope::kAllUsers), root + L"Public\\");
  EXPECT_FALSE(DirExists(root));
}

TEST_F(DestinationFoldersTest, AnInstallationForTheCurrentUserLiesInTheUsersLocalApplicationData) {
  const std::wstring local = GetSpecialFolder(kCsidlLocalAppData);
  ASSERT_FALSE(local.empty());
  const std::wstring root = local + L"\\Corvelle\\";
  RemoveTree(root);
  EXPECT_EQ(DataFolderPath(kDataRoot, TInstallScope::kCurrentUser), root);
  EXPECT_EQ(DataFolderPath(kHiddenData, TInstallScope::kCurrentUser), root + L"Hidden\\");
  EXPECT_EQ(DataFolderPath(kPublicData, TInstallScope::kCurrentUser), root + L"Public\\");
  EXPECT_FALSE(DirExists(root));
  // The user's own programs folder, unless a remembered folder still exists.
  EXPECT_EQ(DefaultDestination(L"", TInstallScope::kCurrentUser), local + L"\\Programs\\Corvelle");
  EXPECT_EQ(DefaultDestination(folder_ + L"Disparu", TInstallScope::kCurrentUser), local + L"\\Programs\\Corvelle");
  EXPECT_EQ(DefaultDestination(folder_, TInstallScope::kCurrentUser), folder_);
}

}  // namespace
