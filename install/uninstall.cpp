// The uninstaller's engine: what an installation left, planned before anything is removed, then removed.
#include "install/uninstall.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "install/install_log.h"
#include "install/update_log.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "system/settings.h"
#include "system/shortcuts.h"
#include "toolkit/date_time.h"
#include "toolkit/file_names.h"
#include "toolkit/handles.h"
#include "toolkit/utf_text.h"

namespace {

constexpr std::size_t kStampLineLength = 1 + 16;

// The keys an installation writes in the registry (system/settings), and the product's key
// that the settings key is made under.

// File dates on FAT disks move in two-second steps: a file written at the stamp's moment may
// read up to two seconds later without having been touched since.
constexpr TDateTime kDateTolerance = 2.0 / 86400;

// Date-time values of the years 1 to 9999; a stamp outside them is damaged.
constexpr TDateTime kFirstDate = -693593;      // 1 January 0001
constexpr TDateTime kAfterLastDate = 2958466;  // 1 January 10000

// Shell folders that no log line ever makes the uninstaller remove, even empty: the start-up
// folders lie inside the Start menu's programs folders, the others above places a destination
// may be chosen.
constexpr int kShellFolders[] = {
    CSIDL_STARTMENU, CSIDL_PROGRAMS, CSIDL_STARTUP, CSIDL_DESKTOPDIRECTORY,
    CSIDL_COMMON_STARTMENU, CSIDL_COMMON_PROGRAMS, CSIDL_COMMON_STARTUP, CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_PROFILE, CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA,
    CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS, CSIDL_WINDOWS, CSIDL_SYSTEM,
    CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
};

// The shortcut folders of both scopes: the Start menu's programs folder and the desktop.
constexpr int kShortcutFolders[] = {kCsidlPrograms, kCsidlCommonPrograms, kCsidlDesktopDirectory,
                                    kCsidlCommonDesktopDirectory};

// ---- Paths a log may name ----

// Windows reads "/" as a separator too; the checks below see only backslashes.
std::wstring WithBackslashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

// The length of the part of a full path naming its drive, "C:\", or network share,
// "\\server\share\"; 0 for a path that is not full ("name", "\name", "C:name") or names a
// device namespace ("\\.\", "\\?\").
std::size_t RootLength(std::wstring_view path) {
  const wchar_t drive = path.empty() ? L'\0' : static_cast<wchar_t>(path[0] | 0x20);
  if (path.size() >= 3 && drive >= L'a' && drive <= L'z' && path[1] == L':' && path[2] == L'\\') return 3;
  if (!path.starts_with(L"\\\\")) return 0;
  const std::size_t serverEnd = path.find(L'\\', 2);
  if (serverEnd == std::wstring_view::npos) return 0;
  const std::size_t shareEnd = path.find(L'\\', serverEnd + 1);
  if (shareEnd == std::wstring_view::npos) return 0;
  if (!IsPlainName(path.substr(2, serverEnd - 2)) ||
      !IsPlainName(path.substr(serverEnd + 1, shareEnd - serverEnd - 1))) {
    return 0;
  }
  return shareEnd + 1;
}

// True for a full path whose every part names exactly itself. A folder ends in a backslash (a
// bare drive passes here, and is refused where folders are trusted), a file does not.
bool IsPlainFullPath(std::wstring_view path, TUninstallTarget target) {
  const std::size_t root = RootLength(path);
  if (root == 0) return false;
  std::wstring_view rest = path.substr(root);
  if (target == TUninstallTarget::kFolder) {
    if (rest.empty()) return true;
    if (rest.back() != L'\\') return false;
    rest.remove_suffix(1);
  }
  for (;;) {
    const std::size_t end = rest.find(L'\\');
    if (!IsPlainName(rest.substr(0, end))) return false;
    if (end == std::wstring_view::npos) return true;
    rest.remove_prefix(end + 1);
  }
}

// A folder as a full path ending in a backslash; empty when it is not one.
std::wstring FullFolder(std::wstring path) {
  path = WithBackslashes(std::move(path));
  IncludeBackslash(path);
  return IsPlainFullPath(path, TUninstallTarget::kFolder) ? path : std::wstring();
}

// True when `path` lies inside `folder`, ignoring case. Only a folder, ending in a backslash, holds
// anything: its name then ends at a separator, so "C:\CorvelleX\a" is not inside
// "C:\Corvelle\", and a file "C:\Corvelle\Pro" holds nothing, not even "C:\Corvelle\Prog\".
bool IsInside(std::wstring_view path, std::wstring_view folder) {
  return !folder.empty() && folder.back() == L'\\' && path.size() > folder.size() && IsPathPrefix(path, folder);
}

std::size_t Depth(const std::wstring& folder) { return std::count(folder.begin(), folder.end(), L'\\'); }

// The path a log spells after its mark, forward slashes turned into backslashes. Nothing when
// the bytes are not exactly the UTF-8 the setup writes: the decoder drops what it cannot read,
// and a damaged line could then name another file than the one it spells.
std::optional<std::wstring> DecodePath(std::string_view text) {
  std::wstring wide = Utf8ToWide(text);
  if (WideToUtf8(wide) != text) return std::nullopt;
  return WithBackslashes(std::move(wide));
}

// ---- The folders the installation uses ----

struct TInstallationFolders {
  std::wstring Destination;             // empty when not a full path
  std::wstring DataRoot;                // empty when not a full path
  std::vector<std::wstring> Shortcuts;  // those the shell names
  std::vector<std::wstring> Shell;      // the shell's own folders, never removed
  std::wstring ShortcutName;            // the one file of the shortcut folders that is the installation's
};

TInstallationFolders InstallationFolders(const std::wstring& destination) {
  TInstallationFolders folders;
  folders.Destination = FullFolder(destination);
  folders.DataRoot = FullFolder(DataFolderPath(kDataRoot));
  folders.ShortcutName = Utf8ToWide(ShortcutName());
  for (const int csidl : kShortcutFolders) {
    std::wstring folder = FullFolder(GetSpecialFolder(csidl));
    if (!folder.empty()) folders.Shortcuts.push_back(std::move(folder));
  }
  for (const int csidl : kShellFolders) {
    std::wstring folder = FullFolder(GetSpecialFolder(csidl));
    if (!folder.empty()) folders.Shell.push_back(std::move(folder));
  }
  return folders;
}

// A file inside the destination or the data root, or the installation's shortcut itself in a
// shortcut folder: the user's other shortcuts there are none of the installation's business.
bool IsTrustedFile(const std::wstring& path, const TInstallationFolders& folders) {
  if (!IsPlainFullPath(path, TUninstallTarget::kFile)) return false;
  if (IsInside(path, folders.Destination) || IsInside(path, folders.DataRoot)) return true;
  const std::wstring folder = FolderPart(path);
  return SameText(path.substr(folder.size()), folders.ShortcutName) &&
         std::ranges::any_of(folders.Shortcuts, [&](const std::wstring& shortcuts) { return SameText(folder, shortcuts); });
}

// A folder inside the destination or the data root, those two themselves, or a level above the
// destination that the installation made on its way there ("C:\Outils\" of
// "C:\Outils\Corvelle\"): never a drive, a share or a folder of the shell.
bool IsTrustedFolder(const std::wstring& folder, const TInstallationFolders& folders) {
  if (!IsPlainFullPath(folder, TUninstallTarget::kFolder) || RootLength(folder) == folder.size()) return false;
  if (std::ranges::any_of(folders.Shell, [&](const std::wstring& shell) { return SameText(folder, shell); })) {
    return false;
  }
  if (SameText(folder, folders.Destination) || SameText(folder, folders.DataRoot)) return true;
  return IsInside(folders.Destination, folder) || IsInside(folder, folders.Destination) ||
         IsInside(folder, folders.DataRoot);
}

// ---- Reading the logs ----

// Reads a whole log into `bytes`; the Windows code when it cannot be read, ERROR_FILE_TOO_LARGE
// for one larger than kLargestLog, nothing when it was read.
std::optional<std::uint32_t> ReadLog(const std::wstring& path, std::string& bytes) {
  const TFileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return GetLastError();
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size)) return GetLastError();
  if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > kLargestLog) return ERROR_FILE_TOO_LARGE;
  // One byte more than the size: a log that grows meanwhile is noticed, not cut short.
  bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  std::size_t done = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr)) {
      return GetLastError();
    }
    if (got == 0) break;
    done += got;
    if (done == bytes.size()) return ERROR_FILE_TOO_LARGE;
  }
  bytes.resize(done);
  return std::nullopt;
}

// Calls `line` with every line of a log that is not empty, in order. A line ends at CR LF, a
// lone CR or a lone LF. Unlike the setup's reading, a NUL byte does not end the text: it spoils
// its own line, which is then reported, and every later line is still read.
template <typename TLineHandler>
void ForEachLogLine(std::string_view bytes, TLineHandler line) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      line(bytes);
      return;
    }
    if (end > 0) line(bytes.substr(0, end));
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    bytes.remove_prefix(end + (crLf ? 2 : 1));
  }
}

// The value of a hexadecimal digit, either case; -1 for any other character.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The stamp of a stamp line: "*" and the 8 bytes of a date-time value in memory order, as 16
// hexadecimal digits. Nothing when the line is damaged or the value is no date.
std::optional<TDateTime> StampOf(std::string_view line) {
  if (line.size() != kStampLineLength) return std::nullopt;
  char bytes[sizeof(TDateTime)];
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    const int high = HexDigit(line[1 + 2 * i]);
    const int low = HexDigit(line[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  TDateTime stamp = 0;
  std::memcpy(&stamp, bytes, sizeof stamp);
  // Written so that a value that is not a number is refused too.
  if (!(stamp >= kFirstDate && stamp < kAfterLastDate)) return std::nullopt;
  return stamp;
}

// A public file of Update.log, with the stamp of the installation that wrote it.
struct TListedFile {
  std::string Line;                // the path as the log spells it, without its "\t!"
  std::optional<TDateTime> Stamp;  // nothing when no readable stamp line stands above it
};

// What tells two listings of Update.log apart: the path they spell, ignoring case; a line that
// spells no path (damaged bytes, a NUL) by its bytes, which the decoder would cut short.
std::wstring ListingKey(const std::string& path) {
  if (const std::optional<std::wstring> decoded = DecodePath(path)) return UpperCase(*decoded);
  std::wstring bytes(1, L'\0');  // no path begins with it
  for (const char ch : path) bytes += static_cast<wchar_t>(static_cast<unsigned char>(ch));
  return bytes;
}

// The files of Update.log, each under the stamp line above it. A file listed twice counts
// under its later listing, the one of the installation that wrote it last; the listings are
// told apart by the text they spell, ignoring case.
std::vector<TListedFile> ListedFiles(std::string_view log) {
  std::vector<std::optional<TListedFile>> listings;
  std::unordered_map<std::wstring, std::size_t> latest;  // each spelling's last listing
  std::optional<TDateTime> stamp;
  ForEachLogLine(log, [&](std::string_view line) {
    if (line.front() == kStampMark) {
      stamp = StampOf(line);
      return;
    }
    std::string path(line.substr(0, line.find('\t')));
    const auto [found, added] = latest.try_emplace(ListingKey(path), listings.size());
    if (!added) {
      listings[found->second].reset();
      found->second = listings.size();
    }
    listings.push_back(TListedFile{std::move(path), stamp});
  });
  std::vector<TListedFile> files;
  for (std::optional<TListedFile>& listing : listings) {
    if (listing) files.push_back(std::move(*listing));
  }
  return files;
}

// The file's last-write time as the clocks showed it then. The moment is turned into local time
// with the daylight-saving rule of its own date, as the install stamp was taken; GetFileDate
// uses the offset in force now, which suits payload dates but would move a file edited after a
// summer installation an hour earlier when read in winter, before its stamp.
std::optional<TDateTime> LocalWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  SYSTEMTIME universal = {};
  SYSTEMTIME local = {};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToSystemTime(&data.ftLastWriteTime, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return std::nullopt;
  }
  const TDateTimeParts parts = {local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                                local.wMinute, local.wSecond, local.wMilliseconds};
  if (!IsValidDateTime(parts)) return std::nullopt;
  return EncodeDateTime(parts);
}

// A public file goes unless the user changed it after the installation that wrote it. A date
// that cannot be read counts as changed: the user's copy is never risked.
TUninstallAction PublicFileAction(const std::wstring& path, TDateTime stamp) {
  if (!FileExists(path)) return TUninstallAction::kRemove;  // recorded as already gone
  const std::optional<TDateTime> written = LocalWriteTime(path);
  if (!written || *written > stamp + kDateTolerance) return TUninstallAction::kKeepEdited;
  return TUninstallAction::kRemove;
}

// ---- Putting the plan together ----

struct TPlanning {
  TUninstallPlan Plan;
  TInstallationFolders Folders;
  std::wstring InstallLog;                     // removed last of the files
  std::wstring CallerFile;                     // left to the caller; empty for none
  std::vector<std::wstring> FolderCandidates;  // trusted folders, in any order, repeats allowed
  std::vector<TUninstallItem> SkippedFolders;  // "Made Dir: " lines naming other folders
  std::unordered_set<std::wstring> Files;      // the files planned, upper case, so each comes once
  std::size_t ListedSkips = 0;                 // skipped lines planned as items so far
};

// With another installation registered, what lies outside this destination is shared with it;
// a folder above the destination that this installation made is still its own.
bool IsSharedWithOther(const TPlanning& planning, const std::wstring& path) {
  if (planning.Plan.OtherInstallation.empty()) return false;
  const std::wstring& destination = planning.Folders.Destination;
  return !SameText(path, destination) && !IsInside(path, destination) && !IsInside(destination, path);
}

// How much of a skipped line the report repeats.
constexpr std::size_t kLongestSpelling = 300;

// A log line that names nothing the installation may remove, kept as it spells it for the report:
// a control character (a NUL among them) shows as "?", and a very long line is cut short. Past
// kListedSkips such lines are only counted.
void AddSkippedLine(TPlanning& planning, std::vector<TUninstallItem>& items, TUninstallTarget target,
                    std::string_view text) {
  if (planning.ListedSkips == kListedSkips) {
    ++planning.Plan.UnlistedSkips;
    return;
  }
  ++planning.ListedSkips;
  std::size_t length = std::min(text.size(), kLongestSpelling);
  // Cut before a character, not inside one.
  while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::string shown(text.substr(0, length));
  std::replace_if(shown.begin(), shown.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }, '?');
  if (shown.size() < text.size()) shown += "\u2026";
  items.push_back({target, TUninstallAction::kSkip, Utf8ToWide(shown)});
}

// Adds a file once; Install.log waits for its own step, and the caller's file stays.
void AddFile(TPlanning& planning, const std::wstring& path, TUninstallAction action) {
  if (SameText(path, planning.InstallLog) || !planning.Files.insert(UpperCase(path)).second) return;
  if (!planning.CallerFile.empty() && SameText(path, planning.CallerFile)) action = TUninstallAction::kLeaveToCaller;
  planning.Plan.Items.push_back({TUninstallTarget::kFile, action, path});
}

// Step 1, and the folders of step 4: the lines of Install.log. Lines of any other kind name
// nothing to remove.
void PlanInstallLog(TPlanning& planning, std::string_view log) {
  ForEachLogLine(log, [&](std::string_view line) {
    const bool fileLine = line.starts_with(kFileCopyMark);
    if (!fileLine && !line.starts_with(kMadeDirMark)) {
      // The setup writes no other line: this one is damaged, or was put there by someone else.
      AddSkippedLine(planning, planning.Plan.Items, TUninstallTarget::kFile, line);
      return;
    }
    const std::string_view text = line.substr(fileLine ? kFileCopyMark.size() : kMadeDirMark.size());
    std::optional<std::wstring> path = DecodePath(text);
    if (fileLine) {
      if (path && IsTrustedFile(*path, planning.Folders)) {
        AddFile(planning, *path,
                IsSharedWithOther(planning, *path) ? TUninstallAction::kKeepForOther : TUninstallAction::kRemove);
      } else {
        AddSkippedLine(planning, planning.Plan.Items, TUninstallTarget::kFile, text);
      }
    } else {
      if (path) IncludeBackslash(*path);
      if (path && IsTrustedFolder(*path, planning.Folders)) {
        if (!IsSharedWithOther(planning, *path)) planning.FolderCandidates.push_back(*path);
      } else {
        AddSkippedLine(planning, planning.SkippedFolders, TUninstallTarget::kFolder, text);
      }
    }
  });
}

// Step 2: the public files of Update.log, inside the data root and under a readable stamp, and
// the folders holding them up to the data root. An unreadable Update.log stays, reported, and
// with it every file it lists: none is guessed at.
void PlanPublicFiles(TPlanning& planning) {
  const std::wstring& root = planning.Folders.DataRoot;
  const std::wstring path = CombinePath(root, kUpdateLogName);
  if (!FileExists(path)) return;
  std::string log;
  if (const std::optional<std::uint32_t> error = ReadLog(path, log)) {
    planning.Files.insert(UpperCase(path));  // it stays: step 3 must not plan it again
    planning.Plan.Items.push_back({TUninstallTarget::kFile, TUninstallAction::kKeepUnread, path, nullptr, *error});
    return;
  }
  for (const TListedFile& listed : ListedFiles(log)) {
    const std::optional<std::wstring> file = DecodePath(listed.Line);
    if (!file || !listed.Stamp || !IsPlainFullPath(*file, TUninstallTarget::kFile) || !IsInside(*file, root)) {
      AddSkippedLine(planning, planning.Plan.Items, TUninstallTarget::kFile, listed.Line);
      continue;
    }
    AddFile(planning, *file, PublicFileAction(*file, *listed.Stamp));
    for (std::wstring folder = FolderPart(*file); IsInside(folder, root);
         folder = FolderPart(ExcludeBackslash(folder))) {
      planning.FolderCandidates.push_back(folder);
    }
  }
}

// Step 3, and the data folders of step 4.
void PlanDataFiles(TPlanning& planning) {
  AddFile(planning, CombinePath(planning.Folders.DataRoot, kUpdateLogName), TUninstallAction::kRemove);
  AddFile(planning, CombinePath(FullFolder(DataFolderPath(kHiddenData)), kStampFileName), TUninstallAction::kRemove);
  AddFile(planning, CombinePath(planning.Folders.DataRoot, kCommonDataName), TUninstallAction::kRemove);
  for (const TDataFolderKind kind : {kPublicData, kHiddenData, kDataRoot}) {
    std::wstring folder = FullFolder(DataFolderPath(kind));
    if (!folder.empty()) planning.FolderCandidates.push_back(std::move(folder));
  }
}

// The folders once each, deepest first: a folder can only go after everything inside it.
std::vector<std::wstring> DeepestFirst(const std::vector<std::wstring>& folders) {
  std::vector<std::wstring> unique;
  std::unordered_set<std::wstring> seen;
  for (const std::wstring& folder : folders) {
    if (seen.insert(UpperCase(folder)).second) unique.push_back(folder);
  }
  std::ranges::stable_sort(unique, [](const std::wstring& a, const std::wstring& b) { return Depth(a) > Depth(b); });
  return unique;
}

// Step 5: the uninstall entry, the settings, and the product's key they were made under, which
// goes only when nothing else (the word processor's own settings) is left in it. They stay for
// another installation that the entry names.
void AddRegistryKeys(TUninstallPlan& plan) {
  const bool shared = !plan.OtherInstallation.empty();
  const auto action = [shared](TUninstallAction own) { return shared ? TUninstallAction::kKeepForOther : own; };
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemove), Utf8ToWide(kUninstallKey),
                        HKEY_LOCAL_MACHINE});
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemove), Utf8ToWide(kSettingsKey),
                        HKEY_CURRENT_USER});
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemoveIfEmpty),
                        Utf8ToWide(kProductKey), HKEY_CURRENT_USER});
}

// Steps 4 to 7 once the files are planned. Install.log goes last of the files, so that an
// uninstallation cut short can be run again; the folders holding it can go only after it.
void PlanFoldersAndKeys(TPlanning& planning) {
  TUninstallPlan& plan = planning.Plan;
  const std::vector<std::wstring> folders = DeepestFirst(planning.FolderCandidates);
  const auto addFolders = [&](bool holdingInstallLog) {
    for (const std::wstring& folder : folders) {
      if (IsInside(planning.InstallLog, folder) != holdingInstallLog) continue;
      // A folder holding the caller's file cannot go before it: the caller removes it after.
      const bool holdsCallerFile = !planning.CallerFile.empty() && IsInside(planning.CallerFile, folder);
      plan.Items.push_back({TUninstallTarget::kFolder,
                            holdsCallerFile ? TUninstallAction::kLeaveToCaller : TUninstallAction::kRemoveIfEmpty,
                            folder});
    }
  };
  plan.Items.insert(plan.Items.end(), planning.SkippedFolders.begin(), planning.SkippedFolders.end());
  addFolders(false);
  AddRegistryKeys(plan);
  plan.Items.push_back({TUninstallTarget::kFile, TUninstallAction::kRemove, planning.InstallLog});
  addFolders(true);
  if (planning.CallerFile.empty()) return;
  for (const std::wstring& folder : folders) {
    if (IsInside(planning.CallerFile, folder)) plan.CallerFolders.push_back(folder);
  }
}

// ---- Removing ----

struct TRemoval {
  TRemovalOutcome Outcome = TRemovalOutcome::kRemoved;
  std::uint32_t Error = 0;
};

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

TRemoval Refused(DWORD error) {
  if (IsMissing(error)) return {TRemovalOutcome::kAlreadyGone};
  return {TRemovalOutcome::kFailed, error};
}

// A file of the installation that someone marked read-only is still the installation's: the
// mark goes, then the file; when the file still stays, the mark comes back.
TRemoval RemoveFile(const std::wstring& path) {
  if (DeleteFileW(path.c_str())) return {};
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != FILE_ATTRIBUTE_READONLY ||
      !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    return Refused(error);
  }
  if (DeleteFileW(path.c_str())) return {};
  const DWORD secondError = GetLastError();
  SetFileAttributesW(path.c_str(), attributes);  // not checked: the failure is what is reported
  return Refused(secondError);
}

// Windows never removes a folder that still holds something.
TRemoval RemoveEmptyFolder(const std::wstring& folder) {
  if (RemoveDirectoryW(folder.c_str())) return {};
  const DWORD error = GetLastError();
  if (error == ERROR_DIR_NOT_EMPTY) return {TRemovalOutcome::kKeptNotEmpty};
  return Refused(error);
}

// A key of values only; with kRemoveIfEmpty only when it holds neither values nor keys.
TRemoval RemoveKey(HKEY root, const std::wstring& key, TUninstallAction action) {
  if (action == TUninstallAction::kRemoveIfEmpty) {
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened);
    if (result != ERROR_SUCCESS) return Refused(static_cast<DWORD>(result));
    const TRegKeyHandle owner(opened);
    DWORD subKeys = 0;
    DWORD values = 0;
    const LONG query = RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                                        nullptr, nullptr, nullptr);
    if (query != ERROR_SUCCESS) return Refused(static_cast<DWORD>(query));
    if (subKeys != 0 || values != 0) return {TRemovalOutcome::kKeptNotEmpty};
  }
  const LONG result = RegDeleteKeyW(root, key.c_str());
  if (result == ERROR_SUCCESS) return {};
  return Refused(static_cast<DWORD>(result));
}

TRemoval Carry(const TUninstallItem& item) {
  switch (item.Action) {
    case TUninstallAction::kKeepEdited:
      return {TRemovalOutcome::kKeptEdited};
    case TUninstallAction::kLeaveToCaller:
      return {TRemovalOutcome::kLeftToCaller};
    case TUninstallAction::kSkip:
      return {TRemovalOutcome::kSkipped};
    case TUninstallAction::kKeepForOther:
      return {TRemovalOutcome::kKeptForOther};
    case TUninstallAction::kKeepUnread:
      return {TRemovalOutcome::kFailed, item.ReadError};
    case TUninstallAction::kRemove:
    case TUninstallAction::kRemoveIfEmpty:
      break;
  }
  switch (item.Target) {
    case TUninstallTarget::kFile:
      return RemoveFile(item.Path);
    case TUninstallTarget::kFolder:
      return RemoveEmptyFolder(item.Path);
    case TUninstallTarget::kRegistryKey:
      return RemoveKey(item.RegistryRoot, item.Path, item.Action);
  }
  return {TRemovalOutcome::kFailed, ERROR_INVALID_PARAMETER};
}

// True when `folder` holds nothing but what the plan leaves to the caller: the caller's file and
// the folders holding it. Anything else (a document the user saved there) keeps the folder from
// going once the caller's file has gone.
bool HoldsOnlyCallerItems(const std::wstring& folder, const TUninstallPlan& plan) {
  WIN32_FIND_DATAW found;
  const TFindHandle search(FindFirstFileW((folder + L"*").c_str(), &found));
  if (!search.Valid()) return true;  // gone already, or unreadable: the caller finds out
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + name + ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"\\" : L"");
    const bool leftToCaller = std::ranges::any_of(plan.Items, [&](const TUninstallItem& item) {
      return item.Action == TUninstallAction::kLeaveToCaller && SameText(item.Path, path);
    });
    if (!leftToCaller) return false;
  } while (FindNextFileW(search.Get(), &found));
  return true;
}

std::vector<TUninstallRecord> RecordsWith(const std::vector<TUninstallRecord>& records, TRemovalOutcome outcome) {
  std::vector<TUninstallRecord> found;
  std::ranges::copy_if(records, std::back_inserter(found),
                       [outcome](const TUninstallRecord& record) { return record.Outcome == outcome; });
  return found;
}

}  // namespace

bool IsPortableCopy(const std::wstring& destination) {
  const std::wstring folder = FullFolder(destination);
  return !folder.empty() && FileExists(CombinePath(folder, kPortableMarker));
}

TUninstallPlan BuildUninstallPlan(const TUninstallInputs& inputs) {
  TPlanning planning;
  planning.Folders = InstallationFolders(inputs.Destination);
  TUninstallPlan& plan = planning.Plan;
  const std::wstring& destination = planning.Folders.Destination;

  // 1. A portable copy belongs to whoever copied it: nothing of it is touched.
  if (IsPortableCopy(destination)) {
    plan.Scope = TUninstallScope::kPortableCopy;
    return plan;
  }

  // 2. An uninstall entry naming another folder: a later installation there shares the rest.
  const std::wstring registered = FullFolder(RegisteredInstallation());
  if (!registered.empty() && !destination.empty() && !SameText(registered, destination)) {
    plan.OtherInstallation = ExcludeBackslash(registered);
  }

  // 3. Without the installation's own record, only the registry entries go; no file is guessed at.
  std::string installLog;
  planning.InstallLog = CombinePath(destination, kInstallLogName);
  const std::optional<std::uint32_t> error = destination.empty() ? std::optional<std::uint32_t>(ERROR_BAD_PATHNAME)
                                                                 : ReadLog(planning.InstallLog, installLog);
  if (error) {
    plan.Scope = TUninstallScope::kRegistryOnly;
    plan.InstallLogError = *error;
    AddRegistryKeys(plan);
    return plan;
  }

  // 4. The files in their order, then the folders, the keys and Install.log. The public and data
  //    files of another registered installation are not this one's to remove.
  if (!inputs.LeftToCaller.empty()) planning.CallerFile = WithBackslashes(inputs.LeftToCaller);
  PlanInstallLog(planning, installLog);
  if (!planning.Folders.DataRoot.empty() && plan.OtherInstallation.empty()) {
    PlanPublicFiles(planning);
    PlanDataFiles(planning);
  }
  PlanFoldersAndKeys(planning);
  return plan;
}

std::vector<TUninstallRecord> TUninstallResult::Failed() const {
  return RecordsWith(Records, TRemovalOutcome::kFailed);
}

std::vector<TUninstallRecord> TUninstallResult::Skipped() const {
  return RecordsWith(Records, TRemovalOutcome::kSkipped);
}

std::size_t TUninstallResult::SkippedLines() const { return Skipped().size() + UnlistedSkips; }

bool TUninstallResult::EverythingRemoved() const {
  return Scope != TUninstallScope::kPortableCopy && Failed().empty() && SkippedLines() == 0;
}

TUninstallResult RunUninstallPlan(const TUninstallPlan& plan) {
  TUninstallResult result;
  result.Scope = plan.Scope;
  result.InstallLogError = plan.InstallLogError;
  result.OtherInstallation = plan.OtherInstallation;
  result.UnlistedSkips = plan.UnlistedSkips;
  for (const TUninstallItem& item : plan.Items) {
    TRemoval removal = Carry(item);
    // A folder left to the caller that holds the user's documents as well will stay: said now,
    // while the caller can still tell the user.
    if (removal.Outcome == TRemovalOutcome::kLeftToCaller && item.Target == TUninstallTarget::kFolder &&
        !HoldsOnlyCallerItems(item.Path, plan)) {
      removal.Outcome = TRemovalOutcome::kKeptNotEmpty;
    }
    result.Records.push_back({item, removal.Outcome, removal.Error});
  }
  return result;
}
