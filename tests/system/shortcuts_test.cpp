// Shortcuts: shell links written and read back through the shell under Wine, the scope and
// desktop choices, removal of the other scope's shortcut, and what is reported for the log.
#include "system/shortcuts.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <objidl.h>
#include <shlobj.h>

#include <string>
#include <thread>
#include <vector>

#include "base/utf_text.h"
#include "system/path_helpers.h"
#include "tests/support/test_folder.h"
#include "texts/ui_texts.h"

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

class ShortcutsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    oleInitialised_ = true;
    folder_ = FreshTestFolder();
    UseDestination(folder_ + L"Corvelle");

    userPrograms_ = GetSpecialFolder(kCsidlPrograms);
    commonPrograms_ = GetSpecialFolder(kCsidlCommonPrograms);
    userDesktop_ = GetSpecialFolder(kCsidlDesktopDirectory);
    commonDesktop_ = GetSpecialFolder(kCsidlCommonDesktopDirectory);
    // The prefix may not have made every shortcut folder yet; they are made here, so that each
    // test starts from folders that exist.
    for (const std::wstring* place : {&userPrograms_, &commonPrograms_, &userDesktop_, &commonDesktop_}) {
      if (!place->empty()) ForceDirs(*place);
    }
    for (const std::wstring* place : {&userPrograms_, &commonPrograms_, &userDesktop_, &commonDesktop_}) {
      ASSERT_FALSE(place->empty());
    }
    RemoveAllShortcuts();
  }
  void TearDown() override {
    RemoveAllShortcuts();
    if (oleInitialised_) OleUninitialize();
  }

  // Records what the shortcuts report as the installation log would: "Made Dir: " for a folder,
  // "File Copy: " for a link.
  TMadeCallback Recorder() {
    return [this](TMadeKind kind, const std::wstring& path) {
      reported_.push_back((kind == TMadeKind::kFolder ? "Made Dir: " : "File Copy: ") + WideToUtf8(path));
    };
  }

  // The reported links, in their order.
  TLines FileCopyLines() const {
    TLines lines;
    for (const std::string& line : reported_) {
      if (line.starts_with("File Copy: ")) lines.push_back(line);
    }
    return lines;
  }

  // A destination holding the word processor, as the installation leaves it before the
  // shortcuts are made.
  void UseDestination(const std::wstring& destination) {
    destination_ = destination;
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
    EXPECT_TRUE(SameText(fields.Target, destination_ + L"\\cwp.exe")) << WideToUtf8(fields.Target);
    EXPECT_EQ(fields.WorkingFolder, destination_);
    EXPECT_EQ(fields.Description, Utf8ToWide(ProductDescription[CurrentLanguage]));
  }

  bool oleInitialised_ = false;
  std::wstring folder_;       // ends in a backslash
  std::wstring destination_;  // holds the word processor
  TLines reported_;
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
    reported_.clear();

    CreateShortcuts(destination_, {c.allUsers, c.desktop}, Recorder());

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

// Installing again, into another folder, replaces the shortcuts.
TEST_F(ShortcutsTest, InstallingAgainReplacesTheShortcuts) {
  CreateShortcuts(destination_, {false, true}, Recorder());
  UseDestination(folder_ + L"Ailleurs");
  reported_.clear();
  CreateShortcuts(destination_, {false, true}, Recorder());

  ExpectShortcutToDestination(Link(userPrograms_));
  ExpectShortcutToDestination(Link(userDesktop_));
  EXPECT_EQ(FileCopyLines(),
            (TLines{"File Copy: " + WideToUtf8(Link(userPrograms_)), "File Copy: " + WideToUtf8(Link(userDesktop_))}));
}

// A shortcut into folders that do not exist yet: they are made and reported, parents first,
// then the shortcut itself, its accented name kept.
TEST_F(ShortcutsTest, CreateShortcutMakesItsFolderAndReportsIt) {
  const std::wstring outer = folder_ + L"Raccourcis\\";
  const std::wstring inner = outer + L"Menu \u00E9t\u00E9\\";
  const std::wstring link = inner + L"Lettre \u00E9crite.lnk";
  const std::wstring target = folder_ + L"Corvelle\\cwp.exe";

  CreateShortcut(link, target, folder_ + L"Corvelle", L"Une description \u00E0 lire", Recorder());

  const TShortcutFields fields = ReadShortcut(link);
  EXPECT_TRUE(SameText(fields.Target, target)) << WideToUtf8(fields.Target);
  EXPECT_EQ(fields.WorkingFolder, folder_ + L"Corvelle");
  EXPECT_EQ(fields.Description, L"Une description \u00E0 lire");
  EXPECT_EQ(reported_, (TLines{"Made Dir: " + WideToUtf8(outer), "Made Dir: " + WideToUtf8(inner),
                               "File Copy: " + WideToUtf8(link)}));
  EXPECT_EQ(reported_.back(), "File Copy: " + WideToUtf8(folder_) +
                                  "Raccourcis\\Menu \xC3\xA9t\xC3\xA9\\Lettre \xC3\xA9"
                                  "crite.lnk");
}

// Without COM on the calling thread the shell gives no link object: no shortcut can exist, so
// neither its folder is made nor anything reported.
TEST_F(ShortcutsTest, NoShellLinkObjectMakesNothing) {
  const std::wstring inner = folder_ + L"Raccourcis\\";
  const std::wstring link = inner + kLinkName;

  std::thread withoutCom(
      [&] { CreateShortcut(link, destination_ + L"\\cwp.exe", destination_, L"description", Recorder()); });
  withoutCom.join();

  EXPECT_FALSE(Exists(inner));
  EXPECT_TRUE(reported_.empty());
}

}  // namespace
