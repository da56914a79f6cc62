// The history of Update.log: what a new installation keeps of the older entries, and where its
// own entry goes. Plain string work, so that the merge is tried on any history a disk may hold.
#pragma once

#include <string>
#include <vector>

#include "base/text_lines.h"

// The lines of Update.log once this installation's entry is merged in: the `history` read from
// the file, tidied, then `stampLine` and the lines of `updateList` in the order given.
// Tidying, in this order:
// 1. empty lines, and the older lines of files this installation wrote again (equal under
//    `compare` to a line of `updateList`), go: a file is listed once, under the stamp of the
//    installation that wrote it last;
// 2. of each run of consecutive stamp lines, whose installations have no files left, only the
//    first stays (a file line after the run then stands under that first stamp);
// 3. a stamp line at the very end goes: the new stamp line follows.
std::vector<std::string> MergeUpdateHistory(std::vector<std::string> history,
                                            const std::vector<std::string>& updateList, const std::string& stampLine,
                                            TLineCompare compare);
