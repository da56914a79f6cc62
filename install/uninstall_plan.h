// The uninstallation's plan as plain data: each thing to remove or to leave, in its order, and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the destination folder allows the uninstallation to remove.
enum class TUninstallScope : std::uint8_t {
  kInstallation,  // Install.log was read: the installation's files, folders and registry entries
  kRegistryOnly,  // Install.log is missing or unreadable: only the two registry keys, no file is guessed at
  kPortableCopy,  // the destination holds Corvelle.ini: a portable copy, of which nothing is removed
};

enum class TUninstallTarget : std::uint8_t { kFile, kFolder, kRegistryKey };

// The registry hive a key of the plan lies in.
enum class TRegistryRoot : std::uint8_t {
  kNone,          // not a registry key
  kLocalMachine,  // HKEY_LOCAL_MACHINE
  kCurrentUser,   // HKEY_CURRENT_USER
};

// What the plan does with one item.
enum class TUninstallAction : std::uint8_t {
  kRemove,         // a file or registry key of the installation
  kRemoveIfEmpty,  // a folder, or the product's registry key: it goes only when nothing is left in it
  kKeepEdited,     // a public file the user changed after the installation that wrote it
  kLeaveToCaller,  // the file the caller removes itself (the running word processor), and its folders
  kSkip,           // a log line naming nothing inside the installation's folders: never touched
  kKeepUnread,     // Update.log could not be read: it stays, and so do the public files it lists
  kKeepForOther,   // shared with the installation the uninstall entry names, in another folder
};

// One thing to remove or to leave, as plain data.
struct TUninstallItem {
  TUninstallTarget Target = TUninstallTarget::kFile;
  TUninstallAction Action = TUninstallAction::kRemove;
  // A file, or a folder ending in a backslash, as a full path; a registry key's name under
  // RegistryRoot. A skipped line keeps the path as the log spells it.
  std::wstring Path;
  TRegistryRoot RegistryRoot = TRegistryRoot::kNone;  // registry keys only
  std::uint32_t ReadError = 0;                        // kKeepUnread: the Windows code of the failed read
};

// An uninstallation planned before anything is removed: what it may touch and its items in order.
struct TUninstallPlan {
  TUninstallScope Scope = TUninstallScope::kInstallation;
  // With kRegistryOnly: the Windows code of reading Install.log (ERROR_FILE_NOT_FOUND when missing,
  // ERROR_BAD_PATHNAME when the destination is not a full path).
  std::uint32_t InstallLogError = 0;
  std::vector<TUninstallItem> Items;  // in the order they are removed
  // The plan's folders that hold the caller's file, deepest first: they stay while it is there,
  // and the caller removes them, when empty, after its file.
  std::vector<std::wstring> CallerFolders;
  // The program folder of another installation that the uninstall entry names (a later
  // installation into another folder); empty when the entry names this one or there is none.
  std::wstring OtherInstallation;
  // Log lines skipped beyond the first kListedSkips, which are items of their own: only counted,
  // so that a log of junk cannot make the plan grow with it.
  std::size_t UnlistedSkips = 0;
};

// How many skipped log lines a plan lists one by one; the rest are counted.
inline constexpr std::size_t kListedSkips = 1000;
