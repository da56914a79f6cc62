// The installation's steps against the real Win32 under Wine: what each step leaves on disk and in
// the registry, in its turn, for a normal installation and a portable copy, and where a file that
// cannot be written stops the installation.
#include "install/installation_steps.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"
#include "base/utf_text.h"
#include "system/path_helpers.h"
#include "tests/support/test_catalogue.h"
#include "tests/support/test_folder.h"
#include "texts/message_box.h"

namespace {

using TNames = std::vector<std::string>;

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvelle Word Processor";
constexpr wchar_t kProductKey[] = L"Software\\Corvelle Word Processor";
constexpr wchar_t kSettingsKey[] = L"Software\\Corvelle Word Processor\\Install";

const TDateTime kPayloadTime = EncodeDateTime({2024, 3, 14, 10, 20, 30});
const std::wstring kTemplate = L"Mod\u00E8les de document\\Lettre.rtf";

const std::vector<TTestRecord> kPayload = {
    {"cwp.exe", kPayloadTime, "word processor"},
    {"Licence.txt", kPayloadTime, "licence"},
    {"Mod\xC3\xA8les de document\\Lettre.rtf", kPayloadTime, "lettre"},
};

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A line of the installation log: its mark and the path.
std::string Line(std::string_view mark, const std::wstring& path) { return std::string(mark) + WideToUtf8(path); }

TNames Sorted(TNames names) {
  std::sort(names.begin(), names.end());
  return names;
}

bool KeyExists(HKEY root, const wchar_t* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// One thing an installation may leave, and how to tell that it is there.
struct TWatched {
  std::string name;
  std::function<bool()> present;
};

class InstallationStepsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    dataRoot_ = DataFolderPath(kDataRoot, TInstallScope::kAllUsers);
    const std::string linkName = ShortcutName();
    startMenuLink_ = CombinePath(GetSpecialFolder(kCsidlCommonPrograms), linkName);
    desktopLink_ = CombinePath(GetSpecialFolder(kCsidlCommonDesktopDirectory), linkName);
    catalogue_ = MakeCatalogue(kPayload);
    StartCase();
  }
  void TearDown() override {
    ClearMachine();
    SetMessageAnswerer(nullptr);
    OleUninitialize();
  }

  // A fresh test folder, whose "Corvelle" is the destination, and no installation elsewhere.
  void StartCase() {
    folder_ = FreshTestFolder();
    destination_ = folder_ + L"Corvelle";
    ClearMachine();
  }

  // Nothing of an installation left outside the test's folder.
  void ClearMachine() {
    RemoveTree(dataRoot_);
    DeleteFileW(startMenuLink_.c_str());
    DeleteFileW(desktopLink_.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // Everything either kind of installation leaves, each by where it lies.
  std::vector<TWatched> Watched() const {
    const std::wstring dest = destination_ + L"\\";
    const std::wstring pub = DataFolderPath(kPublicData, TInstallScope::kAllUsers);
    const auto file = [](const std::wstring& path) { return [path] { return IsFile(path); }; };
    return {
        {"destination: cwp.exe", file(dest + L"cwp.exe")},
        {"destination: Licence.txt", file(dest + L"Licence.txt")},
        {"destination: template", file(dest + kTemplate)},
        {"destination: cwp_common.dat", file(dest + L"cwp_common.dat")},
        {"destination: Corvelle.ini", file(dest + L"Corvelle.ini")},
        {"destination: install_stamp", file(dest + L"install_stamp")},
        {"destination: Install.log", file(dest + L"Install.log")},
        {"data: install_stamp", file(dataRoot_ + L"Hidden\\install_stamp")},
        {"data: template", file(pub + kTemplate)},
        {"data: cwp_common.dat", file(dataRoot_ + L"cwp_common.dat")},
        {"data: Update.log", file(dataRoot_ + L"Update.log")},
        {"Start-menu shortcut", file(startMenuLink_)},
        {"desktop shortcut", file(desktopLink_)},
        {"settings", [] { return KeyExists(HKEY_CURRENT_USER, kSettingsKey); }},
        {"uninstall entry", [] { return KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey); }},
    };
  }

  // The names of what is there now.
  TNames Present() const {
    TNames names;
    for (const TWatched& watched : Watched()) {
      if (watched.present()) names.push_back(watched.name);
    }
    return names;
  }

  // The lines of the destination's Install.log.
  TNames InstallLogLines() const {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFileForTest(destination_ + L"\\Install.log", bytes)) << "no Install.log";
    return SplitTextLines(bytes);
  }

  std::wstring folder_;       // the test's folder, ending in a backslash
  std::wstring destination_;  // missing until the installation makes it; no final backslash
  std::wstring dataRoot_;
  std::wstring startMenuLink_;
  std::wstring desktopLink_;
  std::unique_ptr<TAttachedFiles> catalogue_;
};

// Each step adds exactly its own share, in the program's order: nothing outside the destination
// before the files, the shortcuts only once the files went through, Update.log last of the
// wizard's steps, the settings, the uninstall entry and Install.log only at the end of the run.
// A portable copy keeps everything in its destination: no stamp, no shortcut, no Update.log, no
// registry, no Install.log.
TEST_F(InstallationStepsTest, EachStepAddsItsShareInItsTurn) {
  struct TCase {
    TInstallKind kind;
    TNames afterBegin, afterWrite, afterFinish, afterClose, afterSave;  // what each step adds
  };
  const TCase cases[] = {
      {TInstallKind::kNormal,
       {"data: install_stamp"},
       {"destination: cwp.exe", "destination: Licence.txt", "data: template"},
       {"data: cwp_common.dat", "Start-menu shortcut", "desktop shortcut"},
       {"data: Update.log"},
       {"destination: Install.log", "settings", "uninstall entry"}},
      {TInstallKind::kPortable,
       {},
       {"destination: cwp.exe", "destination: Licence.txt", "destination: template"},
       {"destination: cwp_common.dat", "destination: Corvelle.ini"},
       {},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind == TInstallKind::kNormal ? "normal installation" : "portable copy");
    StartCase();
    TNames expected;
    const auto expectAdded = [&](const char* step, const TNames& added) {
      expected.insert(expected.end(), added.begin(), added.end());
      EXPECT_EQ(Sorted(Present()), Sorted(expected)) << "after " << step;
    };

    TRunOutcome outcome;
    TInstallation installation =
        BeginInstallation(catalogue_->Files, {c.kind, TInstallScope::kAllUsers, destination_, TOnWriteFailure::kStop});
    expectAdded("begin", c.afterBegin);
    ASSERT_TRUE(WriteInstallationFiles(installation, outcome));
    expectAdded("writing the files", c.afterWrite);
    FinishInstallation(installation, {true, true});
    expectAdded("finish", c.afterFinish);
    CloseInstallation(installation, outcome);
    expectAdded("close", c.afterClose);
    EXPECT_EQ(outcome.Code(), kExitFinished);
    EXPECT_EQ(outcome.Reason(), "the installation finished");
    SaveInstallationRecord(installation, {});
    expectAdded("saving the record", c.afterSave);
  }
}

// Install.log, written at the end, holds what every step recorded: the destination's folder,
// the program files and the shortcuts, and none of the shared templates.
TEST_F(InstallationStepsTest, InstallLogHoldsWhatEveryStepRecorded) {
  TRunOutcome outcome;
  TInstallation installation = BeginInstallation(
      catalogue_->Files, {TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, TOnWriteFailure::kStop});
  ASSERT_TRUE(WriteInstallationFiles(installation, outcome));
  FinishInstallation(installation, {true, false});
  CloseInstallation(installation, outcome);
  SaveInstallationRecord(installation, {});

  const TNames lines = InstallLogLines();
  for (const std::string& line :
       {Line(kMadeDirMark, destination_ + L"\\"), Line(kFileCopyMark, destination_ + L"\\cwp.exe"),
        Line(kFileCopyMark, destination_ + L"\\Licence.txt"), Line(kFileCopyMark, startMenuLink_)}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(WideToUtf8(kTemplate)), std::string::npos) << line;
    EXPECT_NE(line, Line(kFileCopyMark, desktopLink_)) << "no desktop shortcut was asked for";
  }
}

// A file that cannot be written stops the installation there, silently at once or when the user
// chooses Abort: the run ends with exit code 2 and why, the later files stay unwritten, and the
// record saved at the end of the run names the files that were written, for the uninstaller.
TEST_F(InstallationStepsTest, AFileThatStopsTheInstallationStopsItThere) {
  struct TCase {
    const char* name;
    TOnWriteFailure onFailure;
    std::deque<TMessageResult> answers;
    const char* reason;
  };
  const TCase cases[] = {
      {"a silent run", TOnWriteFailure::kStop, {}, "a file could not be written, the silent installation stopped"},
      {"the user chose Abort",
       TOnWriteFailure::kAskUser,
       {kResultRetry, kResultAbort},
       "a file could not be written, the installation stopped"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartCase();
    // A folder stands where the licence goes.
    ASSERT_TRUE(CreateDirectoryW(destination_.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((destination_ + L"\\Licence.txt").c_str(), nullptr));
    std::deque<TMessageResult> answers = c.answers;
    SetMessageAnswerer([&answers](std::string_view, TMessageKind, TMessageButtons) {
      if (answers.empty()) {
        ADD_FAILURE() << "asked once too often";
        return kResultAbort;
      }
      const TMessageResult answer = answers.front();
      answers.pop_front();
      return answer;
    });

    TRunOutcome outcome;
    TInstallation installation = BeginInstallation(
        catalogue_->Files, {TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, c.onFailure});
    EXPECT_FALSE(WriteInstallationFiles(installation, outcome));
    EXPECT_TRUE(answers.empty()) << "questions left unasked";
    EXPECT_EQ(outcome.Code(), kExitFileNotWritten);
    EXPECT_EQ(outcome.Reason(), c.reason);
    EXPECT_EQ(Sorted(Present()), Sorted({"destination: cwp.exe", "data: install_stamp"}));

    // The destination existed; the data folders were made before the files.
    SaveInstallationRecord(installation, {});
    EXPECT_EQ(Sorted(Present()), Sorted({"destination: cwp.exe", "data: install_stamp", "destination: Install.log",
                                         "settings", "uninstall entry"}));
    EXPECT_EQ(InstallLogLines(),
              (TNames{Line(kMadeDirMark, dataRoot_), Line(kMadeDirMark, dataRoot_ + L"Public\\"),
                      Line(kMadeDirMark, dataRoot_ + L"Hidden\\"), Line(kFileCopyMark, destination_ + L"\\cwp.exe")}));
  }
}

}  // namespace
