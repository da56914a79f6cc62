// Removing what an uninstallation's plan names, in its order, and recording what became of each item.
#include "install/removal.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "base/handles.h"
#include "system/path_helpers.h"

namespace {

// What became of one item, with the Windows code when it failed.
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

// Carries out one item: removes it, or says why it stays.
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
      return RemoveKey(RegistryRootKey(item.RegistryRoot), item.Path, item.Action);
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

HKEY RegistryRootKey(TRegistryRoot root) {
  switch (root) {
    case TRegistryRoot::kLocalMachine:
      return HKEY_LOCAL_MACHINE;
    case TRegistryRoot::kCurrentUser:
      return HKEY_CURRENT_USER;
    case TRegistryRoot::kNone:
      break;
  }
  return nullptr;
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
