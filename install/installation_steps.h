// The installation's steps, in the order a run takes them: begin, write the files, finish, close,
// and at the end of the run save what the next installation and the uninstaller read.
#pragma once

#include <string>
#include <vector>

#include "base/date_time.h"
#include "install/file_extraction.h"
#include "install/install_log.h"
#include "install/install_plan.h"
#include "install/run_outcome.h"
#include "payload/attached_files.h"
#include "system/destination_folders.h"
#include "system/settings.h"
#include "system/shortcuts.h"

// What an installation is made from, decided before it begins and handed in by the caller.
struct TInstallationInputs {
  TInstallKind Kind = TInstallKind::kNormal;       // a normal installation or a portable copy
  TInstallScope Scope = TInstallScope::kAllUsers;  // for every user or the current user alone
  std::wstring Destination;                        // the destination folder, without a final backslash
  // What happens when a file cannot be written: asked (the wizard) or the end (a silent run).
  TOnWriteFailure OnWriteFailure = TOnWriteFailure::kAskUser;
};

// One installation under way: what its first step made and the later steps use.
struct TInstallation {
  TInstallationInputs Inputs;
  TInstallLog Log;             // the lines of Install.log, written by the last step
  TInstallPlan Plan;           // what this installation writes
  TDateTime InstallStamp = 0;  // moment of this installation; a portable copy has none
};

// 1. Begins the installation before any file is written: names it in the diagnostic log, opens
//    its installation log (a normal installation's with the lines of the destination's earlier
//    Install.log), makes the data folders, plans the files of `records` and, for a normal
//    installation, writes the install stamp. Nothing is reported on failure: a folder or stamp
//    that cannot be made shows up later, as the files that cannot be written into it.
TInstallation BeginInstallation(const std::vector<TAttachedFile>& records, const TInstallationInputs& inputs);

// 2. Writes the planned files in order, telling `progress` (when given) of each file first.
//    Returns false when a file stopped the installation (the user chose Abort, or a silent run
//    met the first failure); `outcome` then says the files could not all be written, and the
//    files already written stay. Returns true otherwise, with `outcome` left as it was.
bool WriteInstallationFiles(TInstallation& installation, TRunOutcome& outcome, const TPlanProgress& progress = {});

// 3. Finishes an installation whose files went through: the common data file into the data root,
//    then for a portable copy its marker, for a normal installation the shortcuts of `shortcuts`,
//    each named in the diagnostic log. Failures are not reported, as for every auxiliary file.
void FinishInstallation(TInstallation& installation, const TShortcutChoice& shortcuts);

// 4. Closes a finished installation: a normal one merges its public files into Update.log, the
//    last file written for the installation before the end of the run. `outcome` becomes
//    "finished". Throws ETextFileError when Update.log cannot be read or written; `outcome` then
//    says a file could not be written, and calling this step again tries again.
void CloseInstallation(TInstallation& installation, TRunOutcome& outcome);

// 5. At the end of the run, for a normal installation that began, whether or not its files all
//    went in: stores `choices` and the uninstall entry, then writes Install.log. Nothing is
//    reported to the user; a failure to store the settings also leaves Install.log unwritten.
//    The diagnostic log names what was saved and what was not. A portable copy saves nothing.
void SaveInstallationRecord(const TInstallation& installation, const TSetupChoices& choices);
