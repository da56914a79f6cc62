// The uninstaller's engine: what an installation left, planned before anything is removed, then removed.
#pragma once

#include <windows.h>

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
  HKEY RegistryRoot = nullptr;  // registry keys only
  std::uint32_t ReadError = 0;  // kKeepUnread: the Windows code of the failed read
};

// What an uninstallation is planned from.
struct TUninstallInputs {
  std::wstring Destination;  // the folder holding Install.log and cwp.exe, as a full path
  // A file the plan leaves where it is for the caller to remove (the running program, which
  // Windows does not let go while it runs); empty for none.
  std::wstring LeftToCaller;
};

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

// The largest log the uninstaller reads, far beyond any installation's (about a hundred lines
// of a hundred bytes): a larger one is refused as unreadable (ERROR_FILE_TOO_LARGE) rather than
// read into memory.
inline constexpr std::size_t kLargestLog = 1024 * 1024;

// True when `destination` holds Corvelle.ini, the mark of a portable copy: such a copy was never
// installed, and nothing of it is removed.
bool IsPortableCopy(const std::wstring& destination);

// Reads what the installation in `inputs.Destination` left, removes nothing, and returns the plan.
// A portable copy plans nothing. Without a readable Install.log only the uninstall key and the
// settings key are planned. Otherwise, in this order:
//  1. every file of a "File Copy: " line of Install.log (program files and shortcuts);
//  2. the public files of Update.log, each judged against the stamp line above it: a file
//     written later than that stamp (two seconds allowed for the resolution of file dates) was
//     edited by the user and stays;
//  3. Update.log, install_stamp and cwp_common.dat;
//  4. the folders of the "Made Dir: " lines, the data folders and the folders of the public files,
//     deepest first, each only when empty; those holding Install.log wait for step 7;
//  5. the uninstall key under the local machine, the settings key under the current user, then
//     the product's key above it when nothing else is left in it;
//  6. Install.log itself;
//  7. the folders that held Install.log, deepest first, when empty.
// A path from a log is trusted only inside the destination or the data root, compared ignoring
// case a whole folder name at a time; in the Start-menu programs and desktop folders of the
// current user and of all users only the installation's shortcut (ShortcutName) is. A folder
// may also be a level above the destination that a "Made Dir: " line names, removed only when
// empty, but never a drive or a folder of the shell. A line naming anything else (a relative
// path, "..", a device, another folder, another file beside the shortcuts) and a line of no
// kind the setup writes are planned as kSkip. The logs are read whole, up to kLargestLog; a NUL
// byte or a damaged line spoils only itself. Planning takes time in proportion to the lines.
// Files are judged at planning time: their dates are read now, nothing is written.
// When the uninstall entry names another folder, a later installation there has taken over what
// both share (the shortcuts, the public files and data files, the registry entries): only what
// lies inside this destination is removed, the rest is planned as kKeepForOther.
TUninstallPlan BuildUninstallPlan(const TUninstallInputs& inputs);

// What became of one item.
enum class TRemovalOutcome : std::uint8_t {
  kRemoved,       // it was there and is gone
  kAlreadyGone,   // nothing was there to remove
  kKeptNotEmpty,  // a folder or key still holding something that is not the installation's
  kKeptEdited,    // a public file the user edited
  kLeftToCaller,  // the caller's own file
  kSkipped,       // named outside the installation's folders: never touched
  kKeptForOther,  // shared with the other installation the uninstall entry names
  kFailed,        // Windows refused: Error holds its code
};

struct TUninstallRecord {
  TUninstallItem Item;
  TRemovalOutcome Outcome = TRemovalOutcome::kRemoved;
  std::uint32_t Error = 0;  // kFailed: the Windows code, unchanged
};

struct TUninstallResult {
  TUninstallScope Scope = TUninstallScope::kInstallation;
  std::uint32_t InstallLogError = 0;      // as in the plan
  std::wstring OtherInstallation;         // as in the plan
  std::size_t UnlistedSkips = 0;          // as in the plan
  std::vector<TUninstallRecord> Records;  // one per item of the plan, in its order

  // The items Windows refused to remove, each with its code.
  std::vector<TUninstallRecord> Failed() const;
  // The log lines that named something outside the installation's folders.
  std::vector<TUninstallRecord> Skipped() const;
  // How many log lines were skipped: those listed in Skipped() and the unlisted ones.
  std::size_t SkippedLines() const;
  // True when the plan removed everything it meant to: nothing failed and no line was skipped.
  // The user's edited files, folders holding the user's documents and the caller's file stay
  // without counting against it. False for a portable copy, of which nothing was removed.
  bool EverythingRemoved() const;
};

// Removes the plan's items in order, recording each outcome; an item that cannot be removed does
// not stop the rest. A folder left to the caller that holds anything else is recorded as
// kKeptNotEmpty, and the caller leaves it. Shows nothing: the caller tells the user.
TUninstallResult RunUninstallPlan(const TUninstallPlan& plan);
