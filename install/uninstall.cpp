// The uninstaller's plan on Windows: the logs read, the folders and file dates asked for, and
// the planning (install/uninstall_planning.h) run over them.
#include "install/uninstall.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "base/utf_text.h"
#include "base/whole_file.h"
#include "install/log_paths.h"
#include "install/uninstall_planning.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "system/settings.h"
#include "system/shortcuts.h"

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

// Shell folders that no log line ever makes the uninstaller remove, even empty: the start-up
// folders lie inside the Start menu's programs folders, the others above places a destination
// may be chosen.
constexpr int kShellFolders[] = {
    CSIDL_STARTMENU,
    CSIDL_PROGRAMS,
    CSIDL_STARTUP,
    CSIDL_DESKTOPDIRECTORY,
    CSIDL_COMMON_STARTMENU,
    CSIDL_COMMON_PROGRAMS,
    CSIDL_COMMON_STARTUP,
    CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_PROFILE,
    CSIDL_PERSONAL,
    CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,
    CSIDL_COMMON_APPDATA,
    CSIDL_COMMON_DOCUMENTS,
    CSIDL_WINDOWS,
    CSIDL_SYSTEM,
    CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86,
    CSIDL_PROGRAM_FILES_COMMON,
};

// The shortcut folders of both scopes: the Start menu's programs folder and the desktop.
constexpr int kShortcutFolders[] = {kCsidlPrograms, kCsidlCommonPrograms, kCsidlDesktopDirectory,
                                    kCsidlCommonDesktopDirectory};

// Who the installation in `destination` is for: the current user alone when the current user's
// own uninstall entry names that folder, else all users.
TInstallScope InstallationScope(const std::wstring& destination) {
  const std::wstring own = FullFolder(RegisteredInstallation(TInstallScope::kCurrentUser));
  return !own.empty() && SameText(own, destination) ? TInstallScope::kCurrentUser : TInstallScope::kAllUsers;
}

// The folders of the installation in `destination`, for its scope: the destination itself, the
// data root, the shortcut folders of both scopes and the shell's own folders, compared in the
// user's locale. A folder that is not a full path is left empty (Destination, DataRoot) or out
// (the lists).
TInstallationFolders InstallationFolders(const std::wstring& destination, TInstallScope scope) {
  TInstallationFolders folders;
  folders.Destination = FullFolder(destination);
  folders.DataRoot = FullFolder(DataFolderPath(kDataRoot, scope));
  folders.ShortcutName = Utf8ToWide(ShortcutName());
  folders.UpperCase = UpperCase;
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

// A log read whole, up to kLargestLog.
TLogBytes ReadLogBytes(const std::wstring& path) {
  TLogBytes log;
  log.Error = ReadLog(path, log.Bytes);
  return log;
}

}  // namespace

std::optional<std::uint32_t> ReadLog(const std::wstring& path, std::string& bytes) {
  return ReadWholeFile(path, FILE_SHARE_READ, kLargestLog, bytes);
}

bool IsPortableCopy(const std::wstring& destination) {
  const std::wstring folder = FullFolder(destination);
  return !folder.empty() && FileExists(CombinePath(folder, kPortableMarker));
}

TUninstallPlan BuildUninstallPlan(const TUninstallInputs& inputs) {
  TUninstallFacts facts;
  const TInstallScope scope = InstallationScope(FullFolder(inputs.Destination));
  facts.Folders = InstallationFolders(inputs.Destination, scope);
  const std::wstring& destination = facts.Folders.Destination;
  facts.PortableCopy = IsPortableCopy(destination);
  if (facts.PortableCopy) return PlanUninstall(facts);
  facts.Registered = FullFolder(RegisteredInstallation(scope));
  facts.UninstallEntryRoot =
      scope == TInstallScope::kAllUsers ? TRegistryRoot::kLocalMachine : TRegistryRoot::kCurrentUser;
  facts.PublicData = FullFolder(DataFolderPath(kPublicData, scope));
  facts.HiddenData = FullFolder(DataFolderPath(kHiddenData, scope));
  facts.CallerFile = inputs.LeftToCaller;
  if (destination.empty()) {
    facts.InstallLog.Error = ERROR_BAD_PATHNAME;
  } else {
    facts.InstallLog = ReadLogBytes(CombinePath(destination, kInstallLogName));
  }
  // Update.log is read only where the planning looks at it: an installation of its own, with a data root.
  const std::wstring& dataRoot = facts.Folders.DataRoot;
  const bool sharedWithOther =
      !facts.Registered.empty() && !destination.empty() && !SameText(facts.Registered, destination);
  if (!facts.InstallLog.Error && !dataRoot.empty() && !sharedWithOther) {
    const std::wstring updateLog = CombinePath(dataRoot, kUpdateLogName);
    if (FileExists(updateLog)) facts.UpdateLog = ReadLogBytes(updateLog);
  }
  facts.JudgePublicFile = PublicFileAction;
  return PlanUninstall(facts);
}
