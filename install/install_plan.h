// The install plan: which payload files one installation writes, where, and which are logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_list.h"
#include "install/file_to_install.h"
#include "payload/attached_files.h"
#include "system/destination_folders.h"

// How a request treats a target that already exists.
enum TPlanMode : std::uint8_t {
  kKeepExisting = 0,      // plan only a missing target: templates never overwrite a copy the user edited
  kReplaceIfChanged = 1,  // plan a missing target or one whose date differs from the record's
  kAlwaysWrite = 2,       // plan every matching record
};

// Whether the writing of a planned file is recorded in the installation log.
enum class TLogging : std::uint8_t { kLogged, kUnlogged };

// The plan of one installation: plain data, made before anything is written. The first two
// fields are set when the plan is started and decide how every request is planned.
struct TInstallPlan {
  bool ForceOverwrite = false;        // every request plans as kAlwaysWrite (a normal installation)
  std::wstring PublicFolder;          // a target inside this folder is listed for the update log
  std::vector<TFileToInstall> Items;  // in the order they are written
  TStringList UpdateList;             // public-folder files of this installation, UTF-8 lines
};

// Plans the records of `records` that `entry` names, relative to `folder`. An entry ending in a
// backslash is a folder request: every record whose name starts with it, in payload order;
// otherwise the first record whose whole name equals it, ignoring case. Each planned item is
// Logged as `logging` says; a target inside the plan's PublicFolder also adds its path to
// UpdateList, with "\t!" after it when the caller asked for kKeepExisting.
void AddToPlan(TInstallPlan& plan, const std::vector<TAttachedFile>& records, std::string_view entry,
               const std::wstring& folder, TPlanMode mode, TLogging logging);

// What one installation's plan is made from; nothing else is read but the files already at the
// targets.
struct TPlanInputs {
  TInstallKind Kind = TInstallKind::kNormal;  // a normal installation writes every file
  std::wstring Destination;                   // the program files go here
  std::wstring DataFolder;                    // the templates and snippets go here
  std::wstring PublicFolder;                  // targets inside it are listed for the update log
};

// The fixed requests of one installation: cwp.exe and Licence.txt into the destination folder,
// then the templates and snippets into the data folder (unlogged). A normal installation writes
// every file; a portable one keeps the templates and snippets the user has, and the program
// files whose date is unchanged.
TInstallPlan BuildPlan(const std::vector<TAttachedFile>& records, const TPlanInputs& inputs);
