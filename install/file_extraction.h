// Writing the planned files straight from the payload in memory, with their dates and log lines.
#pragma once

#include <string>

#include "install/install_plan.h"
#include "payload/attached_files.h"

// Writes one payload file to `target` (missing folders created and logged), gives it the
// record's date and logs "File Copy: ". When it cannot be written: a silent run sets ExitCode to
// 2 and returns false; an interactive run asks Abort (false), Retry (again) or Ignore (true).
bool InstallFile(const TAttachedFile& source, const std::wstring& target);

// Writes the plan in order, logging suppressed around unlogged items. Stops at the first file
// that fails and returns false; files already written stay.
bool RunPlan(const TInstallPlan& plan);
