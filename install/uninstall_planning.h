// The uninstaller's planning as plain C++: from the bytes of Install.log and Update.log and what
// the uninstaller found out about the installation's folders, the plan of what to remove.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "install/log_paths.h"
#include "install/uninstall_plan.h"

// A log as the uninstaller read it.
struct TLogBytes {
  std::optional<std::uint32_t> Error;  // the Windows code when it could not be read
  std::string Bytes;                   // the whole log when it was read
};

// What a public file's date says: kRemove when it was not changed after `stamp` (or is already
// gone), kKeepEdited otherwise. The uninstaller looks at the file; nothing is removed.
using TJudgePublicFile = std::function<TUninstallAction(const std::wstring& path, TDateTime stamp)>;

// Everything an uninstallation is planned from, found out before the planning starts.
struct TUninstallFacts {
  TInstallationFolders Folders;  // Destination empty when not a full path
  std::wstring PublicData;       // the data folders as full folders; empty when not full paths
  std::wstring HiddenData;
  bool PortableCopy = false;  // the destination holds Corvelle.ini
  // The full folder the uninstall entry names; empty when there is none.
  std::wstring Registered;
  // Where the uninstall entry lies: the machine's key for an installation for all users, the
  // current user's for one for the current user alone.
  TRegistryRoot UninstallEntryRoot = TRegistryRoot::kLocalMachine;
  // The file left to the caller (the running program); empty for none.
  std::wstring CallerFile;
  TLogBytes InstallLog;                // Install.log of the destination
  std::optional<TLogBytes> UpdateLog;  // Update.log of the data root; nothing when it does not exist
  TJudgePublicFile JudgePublicFile;
};

// The plan of an uninstallation, as BuildUninstallPlan (install/uninstall.h) describes it, from
// the facts alone: nothing is read or removed here. Planning takes time in proportion to the
// lines of the logs.
TUninstallPlan PlanUninstall(const TUninstallFacts& facts);
