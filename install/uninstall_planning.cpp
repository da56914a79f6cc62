// The uninstaller's planning as plain C++: the logs' lines judged item by item into the plan.
#include "install/uninstall_planning.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/path_text.h"
#include "base/utf_text.h"
#include "install/log_lines.h"
#include "install/uninstall_logs.h"
#include "system/destination_folders.h"
#include "system/settings.h"

namespace {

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
  const TUpperCase upper = planning.Folders.UpperCase;
  return !SamePath(path, destination, upper) && !IsInside(path, destination, upper) &&
         !IsInside(destination, path, upper);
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
  const TUpperCase upper = planning.Folders.UpperCase;
  if (SamePath(path, planning.InstallLog, upper) || !planning.Files.insert(upper(path)).second) return;
  if (!planning.CallerFile.empty() && SamePath(path, planning.CallerFile, upper)) {
    action = TUninstallAction::kLeaveToCaller;
  }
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

// The folder holding `folder`, ending in a backslash; empty at the top.
std::wstring ParentFolder(std::wstring_view folder) {
  if (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
  return FolderPart(folder);
}

// Step 2: the public files of Update.log, inside the data root and under a readable stamp, and
// the folders holding them up to the data root. An unreadable Update.log stays, reported, and
// with it every file it lists: none is guessed at.
void PlanPublicFiles(TPlanning& planning, const TUninstallFacts& facts) {
  const std::wstring& root = planning.Folders.DataRoot;
  const TUpperCase upper = planning.Folders.UpperCase;
  const std::wstring path = CombinePath(root, kUpdateLogName);
  if (!facts.UpdateLog) return;
  if (facts.UpdateLog->Error) {
    planning.Files.insert(upper(path));  // it stays: step 3 must not plan it again
    planning.Plan.Items.push_back(
        {TUninstallTarget::kFile, TUninstallAction::kKeepUnread, path, TRegistryRoot::kNone, *facts.UpdateLog->Error});
    return;
  }
  for (const TListedFile& listed : ListedFiles(facts.UpdateLog->Bytes, upper)) {
    const std::optional<std::wstring> file = DecodePath(listed.Line);
    if (!file || !listed.Stamp || !IsPlainFullPath(*file, TUninstallTarget::kFile) || !IsInside(*file, root, upper)) {
      AddSkippedLine(planning, planning.Plan.Items, TUninstallTarget::kFile, listed.Line);
      continue;
    }
    AddFile(planning, *file, facts.JudgePublicFile(*file, *listed.Stamp));
    for (std::wstring folder = FolderPart(*file); IsInside(folder, root, upper); folder = ParentFolder(folder)) {
      planning.FolderCandidates.push_back(folder);
    }
  }
}

// Step 3, and the data folders of step 4.
void PlanDataFiles(TPlanning& planning, const TUninstallFacts& facts) {
  AddFile(planning, CombinePath(planning.Folders.DataRoot, kUpdateLogName), TUninstallAction::kRemove);
  AddFile(planning, CombinePath(facts.HiddenData, kStampFileName), TUninstallAction::kRemove);
  AddFile(planning, CombinePath(planning.Folders.DataRoot, kCommonDataName), TUninstallAction::kRemove);
  for (const std::wstring& folder : {facts.PublicData, facts.HiddenData, planning.Folders.DataRoot}) {
    if (!folder.empty()) planning.FolderCandidates.push_back(folder);
  }
}

// The folders once each, deepest first: a folder can only go after everything inside it. Each
// folder's depth is counted once, not at every comparison of the sort.
std::vector<std::wstring> DeepestFirst(const std::vector<std::wstring>& folders, TUpperCase upper) {
  std::vector<std::pair<std::size_t, std::wstring>> unique;
  std::unordered_set<std::wstring> seen;
  for (const std::wstring& folder : folders) {
    if (seen.insert(upper(folder)).second) {
      unique.emplace_back(static_cast<std::size_t>(std::ranges::count(folder, L'\\')), folder);
    }
  }
  std::ranges::stable_sort(unique, std::ranges::greater{}, &std::pair<std::size_t, std::wstring>::first);
  std::vector<std::wstring> deepestFirst;
  deepestFirst.reserve(unique.size());
  for (auto& [depth, folder] : unique) deepestFirst.push_back(std::move(folder));
  return deepestFirst;
}

// Step 5: the uninstall entry, the settings, and the product's key they were made under, which
// goes only when nothing else (the word processor's own settings) is left in it. They stay for
// another installation that the entry names.
void AddRegistryKeys(TUninstallPlan& plan, TRegistryRoot uninstallEntryRoot) {
  const bool shared = !plan.OtherInstallation.empty();
  const auto action = [shared](TUninstallAction own) { return shared ? TUninstallAction::kKeepForOther : own; };
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemove), Utf8ToWide(kUninstallKey),
                        uninstallEntryRoot});
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemove), Utf8ToWide(kSettingsKey),
                        TRegistryRoot::kCurrentUser});
  plan.Items.push_back({TUninstallTarget::kRegistryKey, action(TUninstallAction::kRemoveIfEmpty),
                        Utf8ToWide(kProductKey), TRegistryRoot::kCurrentUser});
}

// Whether a folder goes before Install.log or after it: a folder holding it can go only after it.
enum class TFolderTurn : std::uint8_t { kBeforeInstallLog, kAfterInstallLog };

// The trusted folders of this turn, in the order given, each to go when empty. A folder holding
// the caller's file cannot go before it: the caller removes it after.
void AddFolders(TPlanning& planning, const std::vector<std::wstring>& folders, TFolderTurn turn) {
  for (const std::wstring& folder : folders) {
    const TUpperCase upper = planning.Folders.UpperCase;
    if (IsInside(planning.InstallLog, folder, upper) != (turn == TFolderTurn::kAfterInstallLog)) continue;
    const bool holdsCallerFile = !planning.CallerFile.empty() && IsInside(planning.CallerFile, folder, upper);
    planning.Plan.Items.push_back(
        {TUninstallTarget::kFolder,
         holdsCallerFile ? TUninstallAction::kLeaveToCaller : TUninstallAction::kRemoveIfEmpty, folder});
  }
}

}  // namespace

TUninstallPlan PlanUninstall(const TUninstallFacts& facts) {
  TPlanning planning;
  planning.Folders = facts.Folders;
  TUninstallPlan& plan = planning.Plan;
  const std::wstring& destination = planning.Folders.Destination;
  const TUpperCase upper = planning.Folders.UpperCase;

  // A portable copy belongs to whoever copied it: nothing of it is touched.
  if (facts.PortableCopy) {
    plan.Scope = TUninstallScope::kPortableCopy;
    return plan;
  }

  // An uninstall entry naming another folder: a later installation there shares the rest.
  if (!facts.Registered.empty() && !destination.empty() && !SamePath(facts.Registered, destination, upper)) {
    plan.OtherInstallation = facts.Registered;
    if (plan.OtherInstallation.back() == L'\\') plan.OtherInstallation.pop_back();
  }

  // Without the installation's own record, only the registry entries of step 5 go; no file is
  // guessed at.
  planning.InstallLog = CombinePath(destination, kInstallLogName);
  if (facts.InstallLog.Error) {
    plan.Scope = TUninstallScope::kRegistryOnly;
    plan.InstallLogError = *facts.InstallLog.Error;
    AddRegistryKeys(plan, facts.UninstallEntryRoot);
    return plan;
  }
  if (!facts.CallerFile.empty()) planning.CallerFile = WithBackslashes(facts.CallerFile);

  // 1. The files of Install.log; its "Made Dir: " lines give step 4 its folders.
  PlanInstallLog(planning, facts.InstallLog.Bytes);

  // 2. The public files of Update.log and 3. the data files, unless another registered
  //    installation shares them: they are not this one's to remove.
  if (!planning.Folders.DataRoot.empty() && plan.OtherInstallation.empty()) {
    PlanPublicFiles(planning, facts);
    PlanDataFiles(planning, facts);
  }

  // 4. The "Made Dir: " lines that named other folders, reported, then the folders, deepest first,
  //    each when empty; those holding Install.log wait for step 7.
  const std::vector<std::wstring> folders = DeepestFirst(planning.FolderCandidates, upper);
  plan.Items.insert(plan.Items.end(), planning.SkippedFolders.begin(), planning.SkippedFolders.end());
  AddFolders(planning, folders, TFolderTurn::kBeforeInstallLog);

  // 5. The uninstall entry, the settings and the product's key.
  AddRegistryKeys(plan, facts.UninstallEntryRoot);

  // 6. Install.log goes last of the files, so that an uninstallation cut short can be run again.
  plan.Items.push_back({TUninstallTarget::kFile, TUninstallAction::kRemove, planning.InstallLog});

  // 7. The folders that held Install.log. The caller removes the folders holding its own file.
  AddFolders(planning, folders, TFolderTurn::kAfterInstallLog);
  if (planning.CallerFile.empty()) return plan;
  for (const std::wstring& folder : folders) {
    if (IsInside(planning.CallerFile, folder, upper)) plan.CallerFolders.push_back(folder);
  }
  return plan;
}
