// Writing the planned files straight from the payload in memory, with their dates and log lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "install/install_plan.h"
#include "payload/attached_files.h"

// Writes one payload file to `target` (missing folders created and logged), gives it the
// record's date and logs "File Copy: ". When it cannot be written: a silent run sets ExitCode to
// 2 and returns false; an interactive run asks Abort (false), Retry (again) or Ignore (true).
bool InstallFile(const TAttachedFile& source, const std::wstring& target);

// Told before each planned file is written: its place in the plan (from 0), the number of
// planned files, and the file.
using TPlanProgress = std::function<void(std::size_t index, std::size_t count, const TFileToInstall& item)>;

// Writes the plan in order, logging suppressed around unlogged items, telling `progress` (when
// given) of each file first. Stops at the first file that fails and returns false; files
// already written stay.
bool RunPlan(const TInstallPlan& plan, const TPlanProgress& progress = {});
