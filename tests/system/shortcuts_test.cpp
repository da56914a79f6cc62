// Shortcuts: shell links written and read back through the shell under Wine, the scope and
// desktop choices, removal of the other scope's shortcut, and the installation log.
#include "system/shortcuts.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>
#include <thread>
#include <vector>

#include "app/setup_state.h"
#include "install/install_log.h"
#include "system/path_helpers.h"
#include "tests/support/test_folder.h"
#include "texts/ui_texts.h"
#include "toolkit/string_list.h"
#include "toolkit/utf_text.h"

namespace {

using TLines = std::vector<std::string>;

const std::wstring kLinkName = L"Traitement de texte Corvelle.lnk";
// Stands for a shortcut an earlier installation left.
const std::string kEarlierShortcut = "shortcut of an earlier installation";

// What a shell link file holds, as the shell reads it back.
struct TShortcutFields {
  std::wstring Target;
  std::wstring WorkingFolder;
  std::wstring Description;
};

// Loads the link through the shell; fails the test when it cannot.
TShortcutFields ReadShortcut(const std::wstring& path) {
  TShortcutFields fields;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    ADD_FAILURE() << "no shell link object";
    return fields;
  }
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
    wchar_t text[INFOTIPSIZE] = {};
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) fields.Target = text;
    text[0] = 0;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) fields.WorkingFolder = text;
    text[0] = 0;
    if (SUCCEEDED(link->GetDescription(text, INFOTIPSIZE))) fields.Description = text;
  } else {
    ADD_FAILURE() << "cannot load " << WideToUtf8(path);
  }
  if (file != nullptr) file->Release();
  link->Release();
  return fields;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  return ReadWholeFileForTest(path, bytes) ? bytes : std::string();
}

// The "File Copy: " lines of the installation log, in their order.
TLines FileCopyLines() {
  TLines lines;
  if (InstallLog == nullptr) return lines;
  for (const std::string& line : InstallLog->Lines()) {
    if (line.starts_with("File Copy: ")) lines.push_back(line);
  }
  return lines;
}

class ShortcutsTest : public SetupStateTest {
 protected:
  void SetUp() override {
    SetupStateTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    oleInitialised_ = true;
    folder_ = FreshTestFolder();
    UseDestination(folder_ + L"Corvelle");

    userPrograms_ = GetSpecialFolder(kCsidlPrograms);
    commonPrograms_ = GetSpecialFolder(kCsidlCommonPrograms);
    userDesktop_ = GetSpecialFolder(kCsidlDesktopDirectory);
    commonDesktop_ = GetSpecialFolder(kCsidlCommonDesktopDirectory);
    // The prefix may not have made every shortcut folder yet; they are made here, unlogged, so
    // that each test starts from folders that exist.
    SuppressLog();
    for (const std::wstring* place : {&userPrograms_, &commonPrograms_, &userDesktop_, &commonDesktop_}) {
      if (!place->empty()) ForceDirs(*place);
    }
    ResumeLog();
    for (const std::wstring* place : {&userPrograms_, &commonPrograms_, &userDesktop_, &commonDesktop_}) {
      ASSERT_FALSE(place->empty());
    }
    RemoveAllShortcuts();

    // A normal installation whose log is open, without reading any Install.log.
    PortableChosen = true;
    OpenInstallLog();
    PortableChosen = false;
  }
  void TearDown() override {
    RemoveAllShortcuts();
    SetupStateTest::TearDown();
    if (oleInitialised_) OleUninitialize();
  }

  // A destination holding the word processor, as the installation leaves it before the
  // shortcuts are made.
  void UseDestination(const std::wstring& destination) {
    DestDir = destination;
    CreateDirectoryW(destination.c_str(), nullptr);
    WriteFileForTest(destination + L"\\cwp.exe", "MZ");
  }

  std::wstring Link(const std::wstring& folder) const { return folder + L"\\" + kLinkName; }

  void RemoveAllShortcuts() {
    for (const std::wstring* place : {&userPrograms_, &commonPrograms_, &userDesktop_, &commonDesktop_}) {
      if (!place->empty()) DeleteFileW(Link(*place).c_str());
    }
  }

  // Checks that the link points at the word processor of the destination.
  void ExpectShortcutToDestination(const std::wstring& path) {
    SCOPED_TRACE(WideToUtf8(path));
    ASSERT_TRUE(Exists(path));
    const TShortcutFields fields = ReadShortcut(path);
    EXPECT_TRUE(SameText(fields.Target, DestDir + L"\\cwp.exe")) << WideToUtf8(fields.Target);
    EXPECT_EQ(fields.WorkingFolder, DestDir);
    EXPECT_EQ(fields.Description, Utf8ToWide(ProductDescription[CurrentLanguage]));
  }

  bool oleInitialised_ = false;
  std::wstring folder_;  // ends in a backslash
  std::wstring userPrograms_, commonPrograms_, userDesktop_, commonDesktop_;
};

// Every choice of scope and desktop, each time over shortcuts an earlier installation left in
// all four folders: the chosen scope gets its shortcuts, the other scope loses its own, and a
// desktop shortcut not wanted this time stays in the chosen scope.
TEST_F(ShortcutsTest, ScopeAndDesktopChoicesDecideWhereShortcutsAre) {
  ASSERT_FALSE(SameText(userPrograms_, commonPrograms_));
  ASSERT_FALSE(SameText(userDesktop_, commonDesktop_));
  const struct {
    bool allUsers;
    bool desktop;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.allUsers ? "all users" : "current user") + (c.desktop ? ", desktop" : ", no desktop"));
    for (const std::wstring* place : {&userPrograms_, &commonPrograms_, &userDesktop_, &commonDesktop_}) {
      WriteFileForTest(Link(*place), kEarlierShortcut);
    }
    PortableChosen = true;
    OpenInstallLog();
    PortableChosen = false;

    CreateShortcuts(c.allUsers, c.desktop);

    const std::wstring ownPrograms = c.allUsers ? commonPrograms_ : userPrograms_;
    const std::wstring ownDesktop = c.allUsers ? commonDesktop_ : userDesktop_;
    const std::wstring otherPrograms = c.allUsers ? userPrograms_ : commonPrograms_;
    const std::wstring otherDesktop = c.allUsers ? userDesktop_ : commonDesktop_;
    ExpectShortcutToDestination(Link(ownPrograms));
    EXPECT_FALSE(Exists(Link(otherPrograms)));
    EXPECT_FALSE(Exists(Link(otherDesktop)));
    TLines expectedLog = {"File Copy: " + WideToUtf8(Link(ownPrograms))};
    if (c.desktop) {
      ExpectShortcutToDestination(Link(ownDesktop));
      expectedLog.push_back("File Copy: " + WideToUtf8(Link(ownDesktop)));
    } else {
      EXPECT_EQ(ReadBytes(Link(ownDesktop)), kEarlierShortcut);
    }
    EXPECT_EQ(FileCopyLines(), expectedLog);
  }
}

// Installing again, into another folder, replaces the shortcuts; the log keeps one line each.
TEST_F(ShortcutsTest, InstallingAgainReplacesTheShortcuts) {
  CreateShortcuts(false, true);
  UseDestination(folder_ + L"Ailleurs");
  CreateShortcuts(false, true);

  ExpectShortcutToDestination(Link(userPrograms_));
  ExpectShortcutToDestination(Link(userDesktop_));
  EXPECT_EQ(FileCopyLines(),
            (TLines{"File Copy: " + WideToUtf8(Link(userPrograms_)), "File Copy: " + WideToUtf8(Link(userDesktop_))}));
}

// A shortcut into folders that do not exist yet: they are made and logged, parents first, then
// the shortcut itself, its accented name kept in UTF-8.
TEST_F(ShortcutsTest, CreateShortcutMakesItsFolderAndLogsIt) {
  const std::wstring outer = folder_ + L"Raccourcis\\";
  const std::wstring inner = outer + L"Menu \u00E9t\u00E9\\";
  const std::wstring link = inner + L"Lettre \u00E9crite.lnk";
  const std::wstring target = folder_ + L"Corvelle\\cwp.exe";

  CreateShortcut(link, target, folder_ + L"Corvelle", L"Une description \u00E0 lire");

  const TShortcutFields fields = ReadShortcut(link);
  EXPECT_TRUE(SameText(fields.Target, target)) << WideToUtf8(fields.Target);
  EXPECT_EQ(fields.WorkingFolder, folder_ + L"Corvelle");
  EXPECT_EQ(fields.Description, L"Une description \u00E0 lire");
  ASSERT_NE(InstallLog, nullptr);
  EXPECT_EQ(InstallLog->Lines(), (TLines{"Made Dir: " + WideToUtf8(outer), "Made Dir: " + WideToUtf8(inner),
                                         "File Copy: " + WideToUtf8(link)}));
  EXPECT_EQ(InstallLog->Lines().back(), "File Copy: " + WideToUtf8(folder_) +
                                            "Raccourcis\\Menu \xC3\xA9t\xC3\xA9\\Lettre \xC3\xA9" "crite.lnk");
}

// Without COM on the calling thread the shell gives no link object: no shortcut can exist, so
// neither its folder nor a log line is made.
TEST_F(ShortcutsTest, NoShellLinkObjectMakesNothing) {
  const std::wstring inner = folder_ + L"Raccourcis\\";
  const std::wstring link = inner + kLinkName;

  std::thread withoutCom([&] { CreateShortcut(link, DestDir + L"\\cwp.exe", DestDir, L"description"); });
  withoutCom.join();

  EXPECT_FALSE(Exists(inner));
  ASSERT_NE(InstallLog, nullptr);
  EXPECT_TRUE(InstallLog->Empty());
}

}  // namespace
