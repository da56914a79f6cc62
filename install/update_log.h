// The update log: the history of the files written into the public data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/string_list.h"
#include "install/install_log.h"

// The first character of the update log's stamp lines.
inline constexpr char kStampMark = '*';

// The stamp line of an installation: "*" and the 8 bytes of the stamp, in memory order, as 16
// uppercase hexadecimal digits.
std::string StampLine(TDateTime installStamp);

// The stamp of a stamp line as StampLine writes it, hexadecimal digits of either case accepted.
// Nothing when the line is no stamp line, is damaged, or its value is no date of the years 1
// to 9999.
std::optional<TDateTime> ParseStampLine(std::string_view line);

// Merges this installation's public files into Update.log of the data root: the list is sorted,
// older entries of the same files and stamp lines left without files are removed, then the new
// stamp line and the sorted list are appended; a data root made for it is logged in `log`.
// Nothing happens for an empty list. Throws ETextFileError when Update.log cannot be read or
// written; the old file then stays as it was.
void WriteUpdateLog(TStringList& updateList, TDateTime installStamp, TInstallLog& log);
