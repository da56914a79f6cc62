// The update log: the history of the files written into the public data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/string_list.h"
#include "install/install_log.h"
#include "install/log_lines.h"
#include "system/destination_folders.h"

// The stamp line of an installation: "*" and the 8 bytes of the stamp, in memory order, as 16
// uppercase hexadecimal digits.
std::string StampLine(TDateTime installStamp);

// Merges this installation's public files into Update.log of the data root: the list is sorted,
// older entries of the same files and stamp lines left without files are removed, then the new
// stamp line and the sorted list are appended; the data root is that of an installation in
// `scope`, and when it is made for it, it is logged in `log`.
// Nothing happens for an empty list. Throws ETextFileError when Update.log cannot be read or
// written; the old file then stays as it was.
void WriteUpdateLog(TStringList& updateList, TDateTime installStamp, TInstallScope scope, TInstallLog& log);
