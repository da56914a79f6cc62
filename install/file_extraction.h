// Writing the planned files straight from the payload in memory, with their dates and log lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "install/install_log.h"
#include "install/install_plan.h"
#include "payload/attached_files.h"

// What happens when a payload file cannot be written.
enum class TOnWriteFailure : std::uint8_t {
  kAskUser,  // Abort, Retry or Ignore, asked through the message box
  kStop,     // a silent run: nobody to ask, the installation stops at this file
};

// Writes one payload file to `target` (missing folders created and logged in `log`), gives it
// the record's date and logs "File Copy: ". When it cannot be written: with kStop it returns
// false; with kAskUser it asks Abort (false), Retry (again) or Ignore (true). The caller decides
// what a failure makes of the run's exit code.
bool InstallFile(const TAttachedFile& source, const std::wstring& target, TInstallLog& log, TOnWriteFailure onFailure);

// Told before each planned file is written: its place in the plan (from 0), the number of
// planned files, and the file.
using TPlanProgress = std::function<void(std::size_t index, std::size_t count, const TFileToInstall& item)>;

// Writes the plan in order into `log`, its logging suppressed around unlogged items, telling
// `progress` (when given) of each file first. Stops at the first file that fails and returns
// false; files already written stay.
bool RunPlan(const TInstallPlan& plan, TInstallLog& log, TOnWriteFailure onFailure, const TPlanProgress& progress = {});
