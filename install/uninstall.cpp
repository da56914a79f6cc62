// The uninstaller's plan: what an installation left, read from its logs and judged item by item
// before anything is removed.
#include "install/uninstall.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "base/date_time.h"
#include "base/utf_text.h"
#include "install/install_log.h"
#include "install/log_paths.h"
#include "install/uninstall_logs.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "system/settings.h"

namespace {

// File dates on FAT disks move in two-second steps: a file written at the stamp's moment may
// read up to two seconds later without having been touched since.
constexpr TDateTime kDateTolerance = 2.0 / 86400;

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

// The plan as its steps put it together, with what one step hands on to a later one.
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
  std::replace_if(
      shown.begin(), shown.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }, '?');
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

std::size_t Depth(const std::wstring& folder) { return std::count(folder.begin(), folder.end(), L'\\'); }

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
  plan.Items.push_back(
      {TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemove), Utf8ToWide(kSettingsKey), HKEY_CURRENT_USER});
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemoveIfEmpty),
                        Utf8ToWide(kProductKey), HKEY_CURRENT_USER});
}

// Whether a folder goes before Install.log or after it: a folder holding it can go only after it.
enum class TFolderTurn : std::uint8_t { kBeforeInstallLog, kAfterInstallLog };

// The trusted folders of this turn, in the order given, each to go when empty. A folder holding
// the caller's file cannot go before it: the caller removes it after.
void AddFolders(TPlanning& planning, const std::vector<std::wstring>& folders, TFolderTurn turn) {
  for (const std::wstring& folder : folders) {
    if (IsInside(planning.InstallLog, folder) != (turn == TFolderTurn::kAfterInstallLog)) continue;
    const bool holdsCallerFile = !planning.CallerFile.empty() && IsInside(planning.CallerFile, folder);
    planning.Plan.Items.push_back(
        {TUninstallTarget::kFolder,
         holdsCallerFile ? TUninstallAction::kLeaveToCaller : TUninstallAction::kRemoveIfEmpty, folder});
  }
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

  // A portable copy belongs to whoever copied it: nothing of it is touched.
  if (IsPortableCopy(destination)) {
    plan.Scope = TUninstallScope::kPortableCopy;
    return plan;
  }

  // An uninstall entry naming another folder: a later installation there shares the rest.
  const std::wstring registered = FullFolder(RegisteredInstallation());
  if (!registered.empty() && !destination.empty() && !SameText(registered, destination)) {
    plan.OtherInstallation = ExcludeBackslash(registered);
  }

  // Without the installation's own record, only the registry entries of step 5 go; no file is
  // guessed at.
  std::string installLog;
  planning.InstallLog = CombinePath(destination, kInstallLogName);
  const std::optional<std::uint32_t> error =
      destination.empty() ? std::optional<std::uint32_t>(ERROR_BAD_PATHNAME) : ReadLog(planning.InstallLog, installLog);
  if (error) {
    plan.Scope = TUninstallScope::kRegistryOnly;
    plan.InstallLogError = *error;
    AddRegistryKeys(plan);
    return plan;
  }
  if (!inputs.LeftToCaller.empty()) planning.CallerFile = WithBackslashes(inputs.LeftToCaller);

  // 1. The files of Install.log; its "Made Dir: " lines give step 4 its folders.
  PlanInstallLog(planning, installLog);

  // 2. The public files of Update.log and 3. the data files, unless another registered
  //    installation shares them: they are not this one's to remove.
  if (!planning.Folders.DataRoot.empty() && plan.OtherInstallation.empty()) {
    PlanPublicFiles(planning);
    PlanDataFiles(planning);
  }

  // 4. The "Made Dir: " lines that named other folders, reported, then the folders, deepest first,
  //    each when empty; those holding Install.log wait for step 7.
  const std::vector<std::wstring> folders = DeepestFirst(planning.FolderCandidates);
  plan.Items.insert(plan.Items.end(), planning.SkippedFolders.begin(), planning.SkippedFolders.end());
  AddFolders(planning, folders, TFolderTurn::kBeforeInstallLog);

  // 5. The uninstall entry, the settings and the product's key.
  AddRegistryKeys(plan);

  // 6. Install.log goes last of the files, so that an uninstallation cut short can be run again.
  plan.Items.push_back({TUninstallTarget::kFile, TUninstallAction::kRemove, planning.InstallLog});

  // 7. The folders that held Install.log. The caller removes the folders holding its own file.
  AddFolders(planning, folders, TFolderTurn::kAfterInstallLog);
  if (planning.CallerFile.empty()) return plan;
  for (const std::wstring& folder : folders) {
    if (IsInside(planning.CallerFile, folder)) plan.CallerFolders.push_back(folder);
  }
  return plan;
}
