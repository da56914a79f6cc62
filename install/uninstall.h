// The uninstaller's engine: what an installation left, planned before anything is removed, then
// removed (install/removal.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "install/removal.h"
#include "install/uninstall_logs.h"
#include "install/uninstall_plan.h"

// What an uninstallation is planned from.
struct TUninstallInputs {
  std::wstring Destination;  // the folder holding Install.log and cwp.exe, as a full path
  // A file the plan leaves where it is for the caller to remove (the running program, which
  // Windows does not let go while it runs); empty for none.
  std::wstring LeftToCaller;
};

// Reads a whole log into `bytes`; the Windows code when it cannot be read, ERROR_FILE_TOO_LARGE
// for one larger than kLargestLog, nothing when it was read.
std::optional<std::uint32_t> ReadLog(const std::wstring& path, std::string& bytes);

// True when `destination` holds Corvelle.ini, the mark of a portable copy: such a copy was never
// installed, and nothing of it is removed.
bool IsPortableCopy(const std::wstring& destination);

// Reads what the installation in `inputs.Destination` left, removes nothing, and returns the plan.
// A portable copy plans nothing. Without a readable Install.log only the registry keys of step 5
// are planned. Otherwise, in this order:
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
