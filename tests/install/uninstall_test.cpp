// The uninstaller's engine: the plan made from what an installation left, and what removing it
// leaves on disk and in the registry, against the real Win32 under Wine.
#include "install/uninstall.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "base/utf_text.h"
#include "install/installation_steps.h"
#include "install/update_log.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "system/settings.h"
#include "system/shortcuts.h"
#include "tests/support/file_name_cases.h"
#include "tests/support/test_catalogue.h"
#include "tests/support/test_folder.h"
#include "texts/ui_texts.h"

namespace {

using TLines = std::vector<std::string>;

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvelle Word Processor";
constexpr wchar_t kSettingsKey[] = L"Software\\Corvelle Word Processor\\Install";
constexpr wchar_t kProductKey[] = L"Software\\Corvelle Word Processor";

// 14 March 2024, 10:20:30: the payload's time stamp.
const TDateTime kPayloadTime = EncodeDateTime({2024, 3, 14, 10, 20, 30});
const std::wstring kTemplates = L"Mod\u00E8les de document\\";
const std::wstring kSnippets = L"Collections d'inserts\\";

const std::vector<TTestRecord> kPayload = {
    {"cwp.exe", kPayloadTime, "word processor"},
    {"Licence.txt", kPayloadTime, "licence"},
    {"Mod\xC3\xA8les de document\\Lettre.rtf", kPayloadTime, "lettre"},
    {"Mod\xC3\xA8les de document\\Divers\\Conte.rtf", kPayloadTime, "conte"},
    {"Collections d'inserts\\Fin.rtf", kPayloadTime, "fin"},
};

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Content(const std::wstring& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFileForTest(path, bytes)) << WideToUtf8(path) << " missing";
  return bytes;
}

bool KeyExists(HKEY root, const wchar_t* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Creates the file with every missing folder above it.
void MakeFile(const std::wstring& path, const std::string& bytes) {
  for (std::size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  }
  WriteFileForTest(path, bytes);
}

// Gives the file the last-write time that a clock on the wall showed at `time`, in the
// daylight-saving period of that date, as an edit made then leaves it.
void SetWallClockWriteTime(const std::wstring& path, TDateTime time) {
  const TDateTimeParts parts = DecodeDateTime(time);
  const SYSTEMTIME local = {
      static_cast<WORD>(parts.Year),   static_cast<WORD>(parts.Month),      0,
      static_cast<WORD>(parts.Day),    static_cast<WORD>(parts.Hour),       static_cast<WORD>(parts.Minute),
      static_cast<WORD>(parts.Second), static_cast<WORD>(parts.Millisecond)};
  SYSTEMTIME universal = {};
  FILETIME written;
  ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal));
  ASSERT_TRUE(SystemTimeToFileTime(&universal, &written));
  SetWriteTimeForTest(path, written);
}

std::string Describe(const std::vector<TUninstallRecord>& records) {
  std::string text;
  for (const TUninstallRecord& record : records) {
    text += "\n  " + WideToUtf8(record.Item.Path) + " outcome " + std::to_string(static_cast<int>(record.Outcome)) +
            " code " + std::to_string(record.Error);
  }
  return text;
}

std::string DescribeItems(const std::vector<TUninstallItem>& items) {
  std::string text;
  for (const TUninstallItem& item : items) {
    text += "\n  " + WideToUtf8(item.Path) + " target " + std::to_string(static_cast<int>(item.Target)) + " action " +
            std::to_string(static_cast<int>(item.Action));
  }
  return text;
}

// The outcome recorded for the path; nothing when the plan did not name it.
std::optional<TRemovalOutcome> OutcomeOf(const TUninstallResult& result, const std::wstring& path) {
  for (const TUninstallRecord& record : result.Records) {
    if (record.Item.Path == path) return record.Outcome;
  }
  return std::nullopt;
}

class UninstallTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    folder_ = FreshTestFolder();
    destination_ = folder_ + L"Outils\\Corvelle";
    dest_ = destination_ + L"\\";
    dataRoot_ = DataFolderPath(kDataRoot, TInstallScope::kAllUsers);
    public_ = DataFolderPath(kPublicData, TInstallScope::kAllUsers);
    const std::wstring linkName = Utf8ToWide(ProductName[CurrentLanguage]) + L".lnk";
    startMenuLink_ = CombinePath(GetSpecialFolder(kCsidlCommonPrograms), WideToUtf8(linkName));
    desktopLink_ = CombinePath(GetSpecialFolder(kCsidlCommonDesktopDirectory), WideToUtf8(linkName));
    catalogue_ = MakeCatalogue(kPayload);
    ClearMachine();
  }
  void TearDown() override {
    ClearMachine();
    OleUninitialize();
  }

  // Nothing of an installation left on the machine.
  void ClearMachine() {
    RemoveTree(folder_ + L"Outils");
    RemoveTree(dataRoot_);
    DeleteFileW(startMenuLink_.c_str());
    DeleteFileW(desktopLink_.c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kUninstallKey);
  }

  // A silent normal installation into `destination_` (whose two levels are missing), taken by
  // the installation's own steps as the program takes them: for all users, desktop shortcut.
  void Install() {
    TRunOutcome outcome;
    TInstallation installation = BeginInstallation(
        catalogue_->Files, {TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, TOnWriteFailure::kStop});
    ASSERT_TRUE(WriteInstallationFiles(installation, outcome));
    FinishInstallation(installation, {true, true});
    CloseInstallation(installation, outcome);
    SaveInstallationRecord(installation, {});
    ASSERT_EQ(outcome.Code(), kExitFinished) << outcome.Reason();
    ASSERT_TRUE(Exists(startMenuLink_) && Exists(desktopLink_)) << "no shortcuts: the test installs nothing real";
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey) && KeyExists(HKEY_CURRENT_USER, kSettingsKey));
  }

  // Everything a complete installation writes, files and shortcuts.
  std::vector<std::wstring> InstalledFiles() const {
    return {dest_ + L"cwp.exe",
            dest_ + L"Licence.txt",
            dest_ + L"Install.log",
            public_ + kTemplates + L"Lettre.rtf",
            public_ + kTemplates + L"Divers\\Conte.rtf",
            public_ + kSnippets + L"Fin.rtf",
            dataRoot_ + L"Update.log",
            dataRoot_ + L"cwp_common.dat",
            dataRoot_ + L"Hidden\\install_stamp",
            startMenuLink_,
            desktopLink_};
  }

  std::wstring folder_;       // the test's folder, which existed before the installation
  std::wstring destination_;  // as the wizard keeps it, without a final backslash
  std::wstring dest_;         // the same with one
  std::wstring dataRoot_;
  std::wstring public_;
  std::wstring startMenuLink_;
  std::wstring desktopLink_;
  std::unique_ptr<TAttachedFiles> catalogue_;
};

// Every file, folder and key of a real installation goes, each once and each found where the
// log said, a read-only one too; the folder that existed before it, the shell's folders and a
// neighbour stay.
TEST_F(UninstallTest, AnInstallationGoesWithItsFoldersAndKeys) {
  ASSERT_NO_FATAL_FAILURE(Install());
  for (const std::wstring& file : InstalledFiles()) ASSERT_TRUE(Exists(file)) << WideToUtf8(file);
  WriteFileForTest(folder_ + L"voisin.txt", "not the installation's");
  // A program file someone marked read-only is still the installation's.
  ASSERT_TRUE(SetFileAttributesW((dest_ + L"Licence.txt").c_str(), FILE_ATTRIBUTE_READONLY));

  const TUninstallPlan plan = BuildUninstallPlan({destination_, {}});
  ASSERT_EQ(plan.Scope, TUninstallScope::kInstallation);
  const TUninstallResult result = RunUninstallPlan(plan);

  EXPECT_TRUE(result.EverythingRemoved()) << Describe(result.Failed()) << Describe(result.Skipped());
  for (const TUninstallRecord& record : result.Records) {
    EXPECT_EQ(record.Outcome, TRemovalOutcome::kRemoved) << Describe({record});
  }
  for (const std::wstring& file : InstalledFiles()) EXPECT_FALSE(Exists(file)) << WideToUtf8(file);
  EXPECT_FALSE(Exists(folder_ + L"Outils")) << "the level the installation made above the destination";
  EXPECT_FALSE(Exists(dataRoot_));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kProductKey));

  EXPECT_EQ(Content(folder_ + L"voisin.txt"), "not the installation's");
  EXPECT_TRUE(DirExists(GetSpecialFolder(kCsidlCommonPrograms)));
  EXPECT_TRUE(DirExists(GetSpecialFolder(kCsidlCommonDesktopDirectory)));
  EXPECT_TRUE(DirExists(GetSpecialFolder(kCsidlCommonAppData)));
}

// Documents saved among the program files and the templates, and the word processor's own
// settings beside the installation's, stay with everything that holds them.
TEST_F(UninstallTest, TheUsersDocumentsStayWithTheirFolders) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::wstring letter = dest_ + L"Mon courrier.cwd";
  const std::wstring ownTemplate = public_ + kTemplates + L"Mon mod\u00E8le.rtf";
  WriteFileForTest(letter, "Cher Paul");
  WriteFileForTest(ownTemplate, "mon en-t\xC3\xAAte");
  const std::wstring editorKey = std::wstring(kProductKey) + L"\\Editeur";
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, editorKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  RegCloseKey(key);

  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({destination_, {}}));

  EXPECT_TRUE(result.EverythingRemoved()) << Describe(result.Failed()) << Describe(result.Skipped());
  EXPECT_EQ(Content(letter), "Cher Paul");
  EXPECT_EQ(Content(ownTemplate), "mon en-t\xC3\xAAte");
  for (const std::wstring& file : InstalledFiles()) EXPECT_FALSE(Exists(file)) << WideToUtf8(file);
  for (const std::wstring& kept : {dest_, public_ + kTemplates}) {
    EXPECT_EQ(OutcomeOf(result, kept), TRemovalOutcome::kKeptNotEmpty) << WideToUtf8(kept);
  }
  for (const std::wstring& gone : {public_ + kTemplates + L"Divers\\", public_ + kSnippets, dataRoot_ + L"Hidden\\"}) {
    EXPECT_EQ(OutcomeOf(result, gone), TRemovalOutcome::kRemoved) << WideToUtf8(gone);
  }
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, editorKey.c_str()));
  EXPECT_EQ(OutcomeOf(result, kProductKey), TRemovalOutcome::kKeptNotEmpty);
}

// A later installation into another folder took over the uninstall entry, the shortcuts and the
// public and data files: uninstalling the earlier one removes only its own folder, and the
// other installation stays whole. An entry written before InstallLocation existed names the
// folder through its DisplayIcon.
TEST_F(UninstallTest, AnInstallationRegisteredElsewhereKeepsWhatItShares) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::wstring other = folder_ + L"Autre\\Corvelle";
  SaveSettings(other, {}, TInstallKind::kNormal, TInstallScope::kAllUsers);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegDeleteValueW(key, L"InstallLocation");
  EXPECT_EQ(BuildUninstallPlan({destination_, {}}).OtherInstallation, other) << "from DisplayIcon";
  const std::wstring elsewhere = folder_ + L"Ailleurs";
  RegSetValueExW(key, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(elsewhere.c_str()),
                 static_cast<DWORD>((elsewhere.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);

  const TUninstallPlan plan = BuildUninstallPlan({destination_, {}});
  EXPECT_EQ(plan.OtherInstallation, elsewhere);
  const TUninstallResult result = RunUninstallPlan(plan);

  EXPECT_TRUE(result.EverythingRemoved()) << Describe(result.Failed()) << Describe(result.Skipped());
  for (const std::wstring& file : InstalledFiles()) {
    EXPECT_EQ(Exists(file), !file.starts_with(dest_)) << WideToUtf8(file);
  }
  EXPECT_FALSE(Exists(folder_ + L"Outils"));
  EXPECT_EQ(OutcomeOf(result, startMenuLink_), TRemovalOutcome::kKeptForOther);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
}

// Each public file is judged against the stamp line above it in Update.log. The stamps of a
// winter and a summer installation show that an edit half an hour later is seen in either
// season of the uninstallation: in a time zone with daylight-saving time (the end-to-end tests
// run in Europe/Paris), a date read with the offset in force now would put one of them before
// its stamp.
TEST_F(UninstallTest, PublicFilesTheUserEditedStay) {
  const TDateTime second = 1.0 / 86400;
  const TDateTime winter = EncodeDateTime({2024, 1, 15, 10, 0, 0});
  const TDateTime summer = EncodeDateTime({2024, 7, 15, 10, 0, 0});
  const TDateTime first = EncodeDateTime({2025, 3, 14, 10, 20, 30});
  const TDateTime later = EncodeDateTime({2025, 4, 20, 9, 0, 0});
  const struct {
    const char* label;
    std::wstring name;                 // in the public folder
    std::optional<TDateTime> written;  // nothing: the file is missing
    TRemovalOutcome expected;
  } cases[] = {
      {"unchanged since its payload date", L"Intact.rtf", first - 400, TRemovalOutcome::kRemoved},
      {"one second after the stamp, within the two-second steps of file dates", L"Une seconde.rtf", first + second,
       TRemovalOutcome::kRemoved},
      {"edited three seconds after", L"Trois secondes.rtf", first + 3 * second, TRemovalOutcome::kKeptEdited},
      {"edited the next day", L"Le lendemain.rtf", first + 1, TRemovalOutcome::kKeptEdited},
      {"edited half an hour after a winter installation", L"Hiver.rtf", winter + 1800 * second,
       TRemovalOutcome::kKeptEdited},
      {"edited half an hour after a summer installation", L"\u00C9t\u00E9.rtf", summer + 1800 * second,
       TRemovalOutcome::kKeptEdited},
      {"under a later installation, dated after the first one's stamp", L"Mise \u00E0 jour.rtf", first + 1,
       TRemovalOutcome::kRemoved},
      {"listed twice: the later listing counts", L"R\u00E9\u00E9crit.rtf", first + 1, TRemovalOutcome::kRemoved},
      {"missing", L"Absent.rtf", std::nullopt, TRemovalOutcome::kAlreadyGone},
      {"listed before any stamp line", L"Sans tampon.rtf", first - 400, TRemovalOutcome::kSkipped},
      {"under a damaged stamp line", L"Tampon ab\u00EEm\u00E9.rtf", first - 400, TRemovalOutcome::kSkipped},
      {"under a stamp that is not a number", L"Tampon NaN.rtf", first - 400, TRemovalOutcome::kSkipped},
  };
  const auto line = [&](const std::wstring& name) { return WideToUtf8(public_ + kTemplates + name); };
  MakeFile(dest_ + L"cwp.exe", "word processor");
  WriteFileForTest(dest_ + L"Install.log", JoinTextLines({"File Copy: " + WideToUtf8(dest_) + "cwp.exe"}));
  MakeFile(dataRoot_ + L"Update.log",
           JoinTextLines({line(L"Sans tampon.rtf"), StampLine(winter), line(L"Hiver.rtf"), StampLine(summer),
                          line(L"\u00C9t\u00E9.rtf") + "\t!", StampLine(first), line(L"Intact.rtf") + "\t!",
                          line(L"Une seconde.rtf"), line(L"Trois secondes.rtf"), line(L"Le lendemain.rtf"),
                          line(L"R\u00E9\u00E9crit.rtf"), line(L"Absent.rtf"), "*NOT A STAMP 1234",
                          line(L"Tampon ab\u00EEm\u00E9.rtf"), "*000000000000F87F", line(L"Tampon NaN.rtf"),
                          StampLine(later), line(L"Mise \u00E0 jour.rtf"), line(L"R\u00E9\u00E9crit.rtf") + "\t!"}));
  for (const auto& c : cases) {
    if (!c.written) continue;
    const std::wstring path = public_ + kTemplates + c.name;
    MakeFile(path, "mod\xC3\xA8le");
    ASSERT_NO_FATAL_FAILURE(SetWallClockWriteTime(path, *c.written));
  }

  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({destination_, {}}));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring path = public_ + kTemplates + c.name;
    EXPECT_EQ(OutcomeOf(result, path), c.expected);
    const bool stays = c.expected == TRemovalOutcome::kKeptEdited || c.expected == TRemovalOutcome::kSkipped;
    EXPECT_EQ(Exists(path), stays);
  }
  EXPECT_FALSE(Exists(dest_ + L"cwp.exe"));
  EXPECT_FALSE(Exists(dataRoot_ + L"Update.log"));
  EXPECT_TRUE(result.Failed().empty()) << Describe(result.Failed());
}

// Lines that name something outside the installation's folders, or no path exactly, are
// reported and never touched; the genuine lines around them are carried out. Several lines aim
// at the same victim file, in the test's folder two levels above the destination, by different
// roads.
TEST_F(UninstallTest, LinesOutsideTheInstallationAreReportedAndLeftAlone) {
  const std::wstring dest = folder_ + L"Programmes\\Corvelle\\";
  const std::wstring victim = folder_ + L"victime.txt";
  const std::wstring windowsIni = GetSpecialFolder(CSIDL_WINDOWS) + L"\\win.ini";
  const std::wstring systemIni = GetSpecialFolder(CSIDL_WINDOWS) + L"\\system.ini";
  const std::string windowsIniBefore = Content(windowsIni);
  const std::string systemIniBefore = Content(systemIni);
  MakeFile(dest + L"cwp.exe", "word processor");
  MakeFile(victim, "victime");
  MakeFile(folder_ + L"Programmes\\CorvelleX\\victime.txt", "victime");
  MakeFile(dest + L"notes.txt", "victime");
  MakeFile(dest + L"Licence.txt", "victime");
  CreateDirectoryW((folder_ + L"Vide").c_str(), nullptr);
  // Beside the installation's shortcuts: the user's own.
  const std::wstring programs = GetSpecialFolder(kCsidlCommonPrograms) + L"\\";
  const std::wstring otherShortcut = programs + L"Autre programme.lnk";
  const std::wstring desktopNote = GetSpecialFolder(kCsidlDesktopDirectory) + L"\\notes.txt";
  const std::wstring accessories = programs + L"Accessoires\\";
  MakeFile(otherShortcut, "raccourci");
  MakeFile(desktopNote, "note");
  CreateDirectoryW(accessories.c_str(), nullptr);
  // Empty on a fresh machine, and inside a folder the installation uses.
  wchar_t startUpFolder[MAX_PATH] = {};
  ASSERT_EQ(
      SHGetFolderPathW(nullptr, CSIDL_COMMON_STARTUP | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, startUpFolder),
      S_OK);
  const std::wstring startUp = std::wstring(startUpFolder) + L"\\";
  ASSERT_TRUE(IsPathPrefix(startUp, GetSpecialFolder(kCsidlCommonPrograms)));
  ASSERT_TRUE(DirExists(startUp));
  const std::string destUtf8 = WideToUtf8(dest);
  const std::string folderUtf8 = WideToUtf8(folder_);
  const std::string folderOnDrive = folderUtf8.substr(2);  // "\corvelle-tests\...\"
  std::string destWithSlashes = destUtf8;
  std::replace(destWithSlashes.begin(), destWithSlashes.end(), '\\', '/');
  // The marks of Install.log's lines; Update.log lists the path alone, under a valid stamp.
  const std::string fileCopy = "File Copy: ";
  const std::string madeDir = "Made Dir: ";
  const std::string updateLog = "";
  const struct {
    const char* label;
    std::string mark;
    std::string path;    // as the log spells it, and as the result reports it
    std::wstring stays;  // the file or folder it would reach; empty when none
  } cases[] = {
      {"a file of the system", fileCopy, WideToUtf8(windowsIni), windowsIni},
      {"a parent through \"..\"", fileCopy, destUtf8 + "..\\..\\victime.txt", victim},
      {"a parent through \"..\" with forward slashes", fileCopy, destWithSlashes + "../../victime.txt", victim},
      {"a folder whose name begins like the destination's", fileCopy, folderUtf8 + "Programmes\\CorvelleX\\victime.txt",
       folder_ + L"Programmes\\CorvelleX\\victime.txt"},
      {"a relative path", fileCopy, "victime.txt", victim},
      {"a path from the drive's root", fileCopy, folderOnDrive + "victime.txt", victim},
      {"a path from the drive's current folder", fileCopy, "C:victime.txt", victim},
      {"the device namespace", fileCopy, "\\\\?\\" + folderUtf8 + "victime.txt", victim},
      {"the local device namespace", fileCopy, "\\\\.\\" + folderUtf8 + "victime.txt", victim},
      {"bytes that decode to another name", fileCopy, destUtf8 + "no\xF0\x9F\x98\x80tes.txt", dest + L"notes.txt"},
      {"a device", fileCopy, destUtf8 + "NUL", L""},
      {"a data stream", fileCopy, destUtf8 + "notes.txt:secret", dest + L"notes.txt"},
      {"another drive", fileCopy, "D:\\Corvelle\\cwp.exe", L""},
      {"the drive above the destination", madeDir, "C:\\", L""},
      {"a folder of the shell inside the Start menu's", madeDir, WideToUtf8(startUp), startUp},
      {"an empty folder elsewhere", madeDir, folderUtf8 + "Vide\\", folder_ + L"Vide"},
      {"an empty folder through \"..\"", madeDir, destUtf8 + "..\\..\\Vide\\", folder_ + L"Vide"},
      {"another program's shortcut in the Start menu", fileCopy, WideToUtf8(otherShortcut), otherShortcut},
      {"a file on the desktop", fileCopy, WideToUtf8(desktopNote), desktopNote},
      {"the installation's shortcut's name in a folder of the Start menu", fileCopy,
       WideToUtf8(accessories) + ShortcutName(), L""},
      {"an empty folder of the Start menu", madeDir, WideToUtf8(accessories), accessories},
      {"Update.log: a file of the system", updateLog, WideToUtf8(systemIni), systemIni},
      {"Update.log: out of the data root through \"..\"", updateLog,
       WideToUtf8(public_) + "..\\..\\..\\" + folderOnDrive.substr(1) + "victime.txt", victim},
      {"Update.log: a file of the destination", updateLog, destUtf8 + "Licence.txt", dest + L"Licence.txt"},
  };
  TLines installLines = {madeDir + folderUtf8 + "Programmes\\", madeDir + destUtf8, fileCopy + destUtf8 + "cwp.exe"};
  TLines updateLines = {StampLine(EncodeDateTime({2025, 3, 14, 10, 20, 30}))};
  for (const auto& c : cases) (c.mark == updateLog ? updateLines : installLines).push_back(c.mark + c.path);
  WriteFileForTest(dest + L"Install.log", JoinTextLines(installLines));
  MakeFile(dataRoot_ + L"Update.log", JoinTextLines(updateLines));

  // Relative paths would reach the victim from the test's folder.
  wchar_t remembered[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, remembered);
  ASSERT_TRUE(SetCurrentDirectoryW(folder_.c_str()));
  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({dest, {}}));
  SetCurrentDirectoryW(remembered);

  std::vector<std::wstring> skipped;
  for (const TUninstallRecord& record : result.Skipped()) skipped.push_back(record.Item.Path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(std::count(skipped.begin(), skipped.end(), Utf8ToWide(c.path)), 1) << "not reported as skipped";
    if (!c.stays.empty()) {
      EXPECT_TRUE(Exists(c.stays)) << WideToUtf8(c.stays);
    }
  }
  EXPECT_EQ(skipped.size(), std::size(cases)) << Describe(result.Skipped());
  EXPECT_EQ(Content(victim), "victime");
  EXPECT_EQ(Content(windowsIni), windowsIniBefore);
  EXPECT_EQ(Content(systemIni), systemIniBefore);
  EXPECT_FALSE(result.EverythingRemoved());
  EXPECT_TRUE(result.Failed().empty()) << Describe(result.Failed());
  EXPECT_FALSE(Exists(dest + L"cwp.exe"));
  EXPECT_FALSE(Exists(dest + L"Install.log"));
  EXPECT_FALSE(Exists(dataRoot_ + L"Update.log"));
  DeleteFileW(otherShortcut.c_str());
  DeleteFileW(desktopNote.c_str());
  RemoveDirectoryW(accessories.c_str());
}

// The uninstaller refuses exactly the names the packer and the setup refuse: what one installs,
// the other removes.
TEST_F(UninstallTest, JudgesFileNamesAsThePackerAndTheSetupDo) {
  TLines lines;
  std::size_t refused = 0;
  for (const TFileNameCase& c : kFileNameCases) {
    lines.push_back("File Copy: " + WideToUtf8(dest_) + c.Name);
    refused += c.Plain ? 0 : 1;
  }
  MakeFile(dest_ + L"Install.log", JoinTextLines(lines));

  const TUninstallPlan plan = BuildUninstallPlan({destination_, {}});

  for (const TFileNameCase& c : kFileNameCases) {
    const bool planned = std::ranges::any_of(plan.Items, [&](const TUninstallItem& item) {
      return item.Action == TUninstallAction::kRemove && item.Path == dest_ + Utf8ToWide(c.Name);
    });
    EXPECT_EQ(planned, c.Plain) << c.Label;
  }
  const auto skipped = std::ranges::count(plan.Items, TUninstallAction::kSkip, &TUninstallItem::Action);
  EXPECT_EQ(static_cast<std::size_t>(skipped), refused) << DescribeItems(plan.Items);
}

// A path that is the beginning of the destination's is not inside it: "...\\Corvelle\\Pro" is no
// part of "...\\Corvelle\\Prog\\", so with another installation registered it is that one's, file
// or folder, and stays.
TEST_F(UninstallTest, APathThatBeginsTheDestinationsIsNotInsideIt) {
  const std::wstring dest = dataRoot_ + L"Prog\\";
  const std::wstring file = dataRoot_ + L"Pro";
  const std::wstring folder = dataRoot_ + L"Pr\\";
  MakeFile(dest + L"cwp.exe", "word processor");
  MakeFile(file, "the other installation's");
  CreateDirectoryW(folder.c_str(), nullptr);
  MakeFile(dest + L"Install.log", JoinTextLines({"File Copy: " + WideToUtf8(dest) + "cwp.exe",
                                                 "File Copy: " + WideToUtf8(file), "Made Dir: " + WideToUtf8(folder)}));
  SaveSettings(folder_ + L"Autre\\Corvelle", {}, TInstallKind::kNormal, TInstallScope::kAllUsers);

  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({dest, {}}));

  EXPECT_EQ(OutcomeOf(result, file), TRemovalOutcome::kKeptForOther) << Describe(result.Records);
  EXPECT_EQ(Content(file), "the other installation's");
  EXPECT_TRUE(Exists(folder));
  EXPECT_FALSE(Exists(dest + L"cwp.exe"));
}

// Logs damaged or made to hurt: each is planned with a plan that does not grow with the junk,
// removes nothing outside the installation, and reports what it skipped. A log far larger than
// any installation's is not read at all; a NUL byte spoils only its own line.
TEST_F(UninstallTest, HostileLogsRemoveNothingOutsideAndReportWhatTheySkip) {
  const std::wstring victim = folder_ + L"victime.txt";
  const std::string program = "File Copy: " + WideToUtf8(dest_) + "cwp.exe\r\n";
  const std::string outside = "File Copy: " + WideToUtf8(victim) + "\r\n";
  std::string utf16 = "\xFF\xFE";
  for (const char ch : program + outside) utf16 += std::string{ch, '\0'};
  std::string junk;
  for (int i = 0; i < 500000; ++i) junk += "x\n";
  const std::string stamp = StampLine(kPayloadTime) + "\r\n";
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  const struct {
    const char* label;
    std::string installLog;
    std::uint64_t installLogSize;  // filled up with zeros to this size; 0: as written
    std::string updateLog;         // none when empty
    TUninstallScope scope;
    std::uint32_t installLogError;
    std::size_t skipped;
    bool programGoes;
    std::uint32_t updateLogError;  // the Windows code of reading Update.log; 0: read
  } cases[] = {
      {"a log of 200 MB", program + outside, 200 * kMegabyte, "", TUninstallScope::kRegistryOnly, ERROR_FILE_TOO_LARGE,
       0, false, 0},
      {"a line of 10 MB", program + "File Copy: C:\\" + std::string(10 * kMegabyte, 'a') + "\r\n", 0, "",
       TUninstallScope::kRegistryOnly, ERROR_FILE_TOO_LARGE, 0, false, 0},
      {"a line of 900 KB", outside + "File Copy: C:\\" + std::string(900 * 1024, 'a') + "\r\n" + program, 0, "",
       TUninstallScope::kInstallation, 0, 2, true, 0},
      {"NUL bytes in a path and on a line of their own",
       outside + "File Copy: " + WideToUtf8(dest_) + std::string("cwp\0.exe\r\n\0\0\0\r\n", 15) + program, 0, "",
       TUninstallScope::kInstallation, 0, 3, true, 0},
      // BOM and line 1, "\0" before LF, line 2 after "\0", "\0" before LF, the final "\0".
      {"a log in UTF-16", utf16, 0, "", TUninstallScope::kInstallation, 0, 5, false, 0},
      {"half a million lines of junk", junk + outside + program, 0, "", TUninstallScope::kInstallation, 0, 500001, true,
       0},
      {"an Update.log of 2 MB", program + outside, 0, stamp + std::string(2 * kMegabyte, 'u'),
       TUninstallScope::kInstallation, 0, 1, true, ERROR_FILE_TOO_LARGE},
      // The same five lines, the three of them spelling a NUL one listing.
      {"Update.log in UTF-16", program, 0, stamp + utf16, TUninstallScope::kInstallation, 0, 3, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ClearMachine();
    MakeFile(dest_ + L"cwp.exe", "word processor");
    MakeFile(victim, "victime");
    MakeFile(dest_ + L"Install.log", c.installLog);
    if (c.installLogSize != 0) {
      HANDLE log = CreateFileW((dest_ + L"Install.log").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      LARGE_INTEGER size;
      size.QuadPart = static_cast<LONGLONG>(c.installLogSize);
      ASSERT_TRUE(SetFilePointerEx(log, size, nullptr, FILE_BEGIN) && SetEndOfFile(log));
      CloseHandle(log);
    }
    if (!c.updateLog.empty()) MakeFile(dataRoot_ + L"Update.log", c.updateLog);

    const TUninstallPlan plan = BuildUninstallPlan({dest_, {}});
    const TUninstallResult result = RunUninstallPlan(plan);

    EXPECT_EQ(plan.Scope, c.scope);
    EXPECT_EQ(plan.InstallLogError, c.installLogError);
    EXPECT_LE(plan.Items.size(), kListedSkips + 20) << "the plan grows with the junk";
    EXPECT_EQ(result.SkippedLines(), c.skipped) << Describe(result.Skipped());
    for (const TUninstallRecord& record : result.Skipped()) {
      EXPECT_LE(record.Item.Path.size(), 301u) << "a skipped line is reported whole";
      EXPECT_EQ(record.Item.Path.find(L'\0'), std::wstring::npos);
    }
    EXPECT_EQ(Content(victim), "victime");
    EXPECT_EQ(Exists(dest_ + L"cwp.exe"), !c.programGoes);
    EXPECT_FALSE(result.Scope == TUninstallScope::kInstallation && result.EverythingRemoved())
        << "counted as a whole removal";
    const std::vector<TUninstallRecord> failed = result.Failed();
    EXPECT_EQ(failed.empty() ? 0u : failed[0].Error, c.updateLogError) << Describe(failed);
  }
}

// A portable copy belongs to whoever copied it: the plan is empty and nothing goes, not even
// the keys an earlier normal installation left.
TEST_F(UninstallTest, APortableCopyIsLeftWhole) {
  ASSERT_NO_FATAL_FAILURE(Install());
  WriteFileForTest(dest_ + L"Corvelle.ini", "");

  const TUninstallPlan plan = BuildUninstallPlan({destination_, {}});
  EXPECT_EQ(plan.Scope, TUninstallScope::kPortableCopy);
  EXPECT_TRUE(plan.Items.empty());
  const TUninstallResult result = RunUninstallPlan(plan);

  EXPECT_EQ(result.Scope, TUninstallScope::kPortableCopy);
  EXPECT_FALSE(result.EverythingRemoved());
  for (const std::wstring& file : InstalledFiles()) EXPECT_TRUE(Exists(file)) << WideToUtf8(file);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
}

// Without a readable Install.log nothing on disk is guessed at: only the two keys go, and the
// result says why.
TEST_F(UninstallTest, WithoutAReadableInstallLogOnlyTheRegistryGoes) {
  const struct {
    const char* label;
    bool remove;  // else held open without sharing
    std::uint32_t code;
  } cases[] = {
      {"missing", true, ERROR_FILE_NOT_FOUND},
      {"held open without sharing", false, ERROR_SHARING_VIOLATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ClearMachine();
    ASSERT_NO_FATAL_FAILURE(Install());
    const std::wstring installLog = dest_ + L"Install.log";
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.remove) {
      ASSERT_TRUE(DeleteFileW(installLog.c_str()));
    } else {
      held = CreateFileW(installLog.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }

    const TUninstallPlan plan = BuildUninstallPlan({destination_, {}});
    const TUninstallResult result = RunUninstallPlan(plan);
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);

    EXPECT_EQ(result.Scope, TUninstallScope::kRegistryOnly);
    EXPECT_EQ(result.InstallLogError, c.code);
    EXPECT_TRUE(result.EverythingRemoved()) << Describe(result.Failed());
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    for (const std::wstring& file : InstalledFiles()) {
      if (file != installLog) {
        EXPECT_TRUE(Exists(file)) << WideToUtf8(file);
      }
    }
    for (const TUninstallItem& item : plan.Items) EXPECT_EQ(item.Target, TUninstallTarget::kRegistryKey);
  }
}

// An Update.log that cannot be read (here: open for writing elsewhere, which still lets it be
// deleted) stays, reported with Windows' code, and so does every public file it lists: none is
// guessed at. The rest of the installation goes.
TEST_F(UninstallTest, AnUnreadableUpdateLogKeepsThePublicFiles) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::wstring updateLog = dataRoot_ + L"Update.log";
  HANDLE held = CreateFileW(updateLog.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({destination_, {}}));
  CloseHandle(held);

  const std::vector<TUninstallRecord> failed = result.Failed();
  ASSERT_EQ(failed.size(), 1u) << Describe(failed);
  EXPECT_EQ(failed[0].Item.Path, updateLog);
  EXPECT_EQ(failed[0].Error, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
  for (const std::wstring& file : InstalledFiles()) {
    const bool publicFile = IsPathPrefix(file, public_) || file == updateLog;
    EXPECT_EQ(Exists(file), publicFile) << WideToUtf8(file);
  }
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
}

// A file held open without sharing is reported with Windows' code; everything after it in the
// plan still goes, and only the folders holding it stay.
TEST_F(UninstallTest, AFileThatCannotGoIsReportedAndTheRestGoes) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::wstring licence = dest_ + L"Licence.txt";
  HANDLE held = CreateFileW(licence.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({destination_, {}}));
  CloseHandle(held);

  const std::vector<TUninstallRecord> failed = result.Failed();
  ASSERT_EQ(failed.size(), 1u) << Describe(failed);
  EXPECT_EQ(failed[0].Item.Path, licence);
  EXPECT_EQ(failed[0].Error, static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(result.EverythingRemoved());
  for (const std::wstring& file : InstalledFiles()) EXPECT_EQ(Exists(file), file == licence) << WideToUtf8(file);
  EXPECT_FALSE(Exists(dataRoot_));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
  EXPECT_EQ(OutcomeOf(result, dest_), TRemovalOutcome::kKeptNotEmpty);
  EXPECT_EQ(OutcomeOf(result, folder_ + L"Outils\\"), TRemovalOutcome::kKeptNotEmpty);
}

// The running word processor is left to the caller, with the folders it keeps from going; once
// the caller has removed it and them, nothing of the installation is left.
TEST_F(UninstallTest, TheCallersOwnFileIsLeftToIt) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::wstring program = dest_ + L"cwp.exe";

  const TUninstallPlan plan = BuildUninstallPlan({destination_, program});
  EXPECT_EQ(plan.CallerFolders, (std::vector<std::wstring>{dest_, folder_ + L"Outils\\"}));
  const TUninstallResult result = RunUninstallPlan(plan);

  EXPECT_TRUE(result.EverythingRemoved()) << Describe(result.Failed()) << Describe(result.Skipped());
  EXPECT_EQ(OutcomeOf(result, program), TRemovalOutcome::kLeftToCaller);
  for (const std::wstring& folder : plan.CallerFolders) {
    EXPECT_EQ(OutcomeOf(result, folder), TRemovalOutcome::kLeftToCaller) << WideToUtf8(folder);
  }
  for (const std::wstring& file : InstalledFiles()) EXPECT_EQ(Exists(file), file == program) << WideToUtf8(file);
  ASSERT_TRUE(DeleteFileW(program.c_str()));
  for (const std::wstring& folder : plan.CallerFolders) EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
  EXPECT_FALSE(Exists(folder_ + L"Outils"));
}

// A document saved beside the caller's file keeps the folder: that is known, and recorded, before
// the caller's file goes, so that the user can be told so at the end.
TEST_F(UninstallTest, AFolderLeftToTheCallerWithADocumentInItIsKept) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const std::wstring program = dest_ + L"cwp.exe";
  WriteFileForTest(dest_ + L"Mon courrier.cwd", "Cher Paul");

  const TUninstallResult result = RunUninstallPlan(BuildUninstallPlan({destination_, program}));

  EXPECT_TRUE(result.EverythingRemoved()) << Describe(result.Failed()) << Describe(result.Skipped());
  EXPECT_EQ(OutcomeOf(result, program), TRemovalOutcome::kLeftToCaller);
  EXPECT_EQ(OutcomeOf(result, dest_), TRemovalOutcome::kKeptNotEmpty);
  EXPECT_EQ(OutcomeOf(result, folder_ + L"Outils\\"), TRemovalOutcome::kLeftToCaller);
}

// The plan is plain data in the order of removal: files of Install.log as spelled there (any
// case), public files, the data files, the folders deepest first, the keys, Install.log, and
// last the folders that held it. Nothing is removed while planning.
TEST_F(UninstallTest, ThePlanListsRemovalsInTheirOrder) {
  const std::wstring link = startMenuLink_;
  const std::wstring upperLicence = UpperCase(dest_) + L"LICENCE.TXT";
  const std::wstring lettre = public_ + kTemplates + L"Lettre.rtf";
  const std::wstring conte = public_ + kTemplates + L"Divers\\Conte.rtf";
  MakeFile(
      dest_ + L"Install.log",
      JoinTextLines({"Made Dir: " + WideToUtf8(dataRoot_), "Made Dir: " + WideToUtf8(public_),
                     "Made Dir: " + WideToUtf8(dataRoot_) + "Hidden\\", "Made Dir: " + WideToUtf8(folder_) + "Outils\\",
                     "Made Dir: " + WideToUtf8(dest_), "File Copy: " + WideToUtf8(dest_) + "cwp.exe",
                     "File Copy: " + WideToUtf8(upperLicence), "File Copy: " + WideToUtf8(link)}));
  MakeFile(dataRoot_ + L"Update.log",
           JoinTextLines({StampLine(kPayloadTime), WideToUtf8(lettre) + "\t!", WideToUtf8(conte) + "\t!"}));

  const TUninstallPlan plan = BuildUninstallPlan({destination_, {}});

  using enum TUninstallTarget;
  using enum TUninstallAction;
  const struct {
    TUninstallTarget target;
    TUninstallAction action;
    std::wstring path;
    HKEY root;
  } expected[] = {
      {kFile, kRemove, dest_ + L"cwp.exe", nullptr},
      {kFile, kRemove, upperLicence, nullptr},
      {kFile, kRemove, link, nullptr},
      {kFile, kRemove, lettre, nullptr},
      {kFile, kRemove, conte, nullptr},
      {kFile, kRemove, dataRoot_ + L"Update.log", nullptr},
      {kFile, kRemove, dataRoot_ + L"Hidden\\install_stamp", nullptr},
      {kFile, kRemove, dataRoot_ + L"cwp_common.dat", nullptr},
      {kFolder, kRemoveIfEmpty, public_ + kTemplates + L"Divers\\", nullptr},
      {kFolder, kRemoveIfEmpty, public_ + kTemplates, nullptr},
      {kFolder, kRemoveIfEmpty, public_, nullptr},
      {kFolder, kRemoveIfEmpty, dataRoot_ + L"Hidden\\", nullptr},
      {kFolder, kRemoveIfEmpty, dataRoot_, nullptr},
      {kRegistryKey, kRemove, kUninstallKey, HKEY_LOCAL_MACHINE},
      {kRegistryKey, kRemove, kSettingsKey, HKEY_CURRENT_USER},
      {kRegistryKey, kRemoveIfEmpty, kProductKey, HKEY_CURRENT_USER},
      {kFile, kRemove, dest_ + L"Install.log", nullptr},
      {kFolder, kRemoveIfEmpty, dest_, nullptr},
      {kFolder, kRemoveIfEmpty, folder_ + L"Outils\\", nullptr},
  };
  EXPECT_EQ(plan.Scope, TUninstallScope::kInstallation);
  ASSERT_EQ(plan.Items.size(), std::size(expected)) << DescribeItems(plan.Items);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(WideToUtf8(expected[i].path));
    EXPECT_EQ(plan.Items[i].Target, expected[i].target);
    EXPECT_EQ(plan.Items[i].Action, expected[i].action);
    EXPECT_EQ(plan.Items[i].Path, expected[i].path);
    EXPECT_EQ(RegistryRootKey(plan.Items[i].RegistryRoot), expected[i].root);
  }
  EXPECT_TRUE(plan.CallerFolders.empty());
  EXPECT_TRUE(Exists(dest_ + L"Install.log") && Exists(dataRoot_ + L"Update.log"));
}

}  // namespace
