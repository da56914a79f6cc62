// The install plan: which payload files one installation writes, where, and which are logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "payload/attached_files.h"
#include "toolkit/date_time.h"

// How a request treats a target that already exists.
enum TPlanMode : std::uint8_t {
  kKeepExisting = 0,      // plan only a missing target: templates never overwrite a copy the user edited
  kReplaceIfChanged = 1,  // plan a missing target or one whose date differs from the record's
  kAlwaysWrite = 2,       // plan every matching record
};

// While true, every request plans as kAlwaysWrite. BuildPlan sets it: true for a normal
// installation, false for a portable one.
extern bool ForceOverwrite;

// Plans the records that `entry` names, relative to `folder`. An entry ending in a backslash is
// a folder request: every record whose name starts with it, in payload order; otherwise the first
// record whose whole name equals it, ignoring case. Each planned item is Logged when logging is
// not suppressed; a target inside PublicFolder also adds its path to UpdateList, with "\t!"
// after it when the caller asked for kKeepExisting.
void AddToPlan(TAttachedFiles& files, std::string_view entry, const std::wstring& folder, TPlanMode mode);

// The fixed requests of one installation: cwp.exe and Licence.txt into the destination folder,
// the templates and snippets into the public data folder (unlogged), then, in a normal
// installation, the install stamp, whose value goes to `installStamp`.
void BuildPlan(TAttachedFiles& files, TDateTime& installStamp);
