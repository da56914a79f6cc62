// The installation's steps, in the order a run takes them: begin, write the files, finish, close,
// and at the end of the run save what the next installation and the uninstaller read.
#include "install/installation_steps.h"

#include <exception>

#include "base/diagnostic_log.h"
#include "base/errors.h"
#include "base/utf_text.h"
#include "install/data_folders.h"
#include "install/stamp_files.h"
#include "install/update_log.h"
#include "system/path_helpers.h"

namespace {

bool IsPortable(const TInstallation& installation) { return installation.Inputs.Kind == TInstallKind::kPortable; }

// Records what the shortcuts need in the installation log as any made folder or file, and names
// each shortcut in the diagnostic log.
TMadeCallback LogMadeShortcut(TInstallLog& log) {
  return [&log](TMadeKind kind, const std::wstring& path) {
    LogMade(log, kind, path);
    if (kind == TMadeKind::kFile) DiagnosticLine("Shortcut made: " + WideToUtf8(path));
  };
}

}  // namespace

TInstallation BeginInstallation(const std::vector<TAttachedFile>& records, const TInstallationInputs& inputs) {
  const TInstallKind kind = inputs.Kind;
  const TInstallScope scope = inputs.Scope;
  const std::wstring& destination = inputs.Destination;
  const bool forCurrentUser = kind == TInstallKind::kNormal && scope == TInstallScope::kCurrentUser;
  DiagnosticLine(std::string("Installation started: ") +
                 (kind == TInstallKind::kPortable ? "portable copy" : "normal installation") +
                 (forCurrentUser ? " for the current user" : "") + " into " + WideToUtf8(destination));

  // 1. The log of this installation, with the lines of the earlier ones; a portable copy's is
  //    gathered and never written.
  TInstallation installation;
  installation.Inputs = inputs;
  installation.Log =
      OpenInstallLog(kind == TInstallKind::kPortable ? std::wstring() : CombinePath(destination, kInstallLogName));

  // 2. The data folders are made (and logged) before the plan is, then the plan itself; a
  //    normal installation leaves its stamp.
  const std::wstring dataFolder = GetDataFolder(kPublicData, kind, scope, destination, installation.Log);
  installation.Plan = BuildPlan(records, {kind, destination, dataFolder, DataFolderPath(kPublicData, scope)});
  if (kind == TInstallKind::kNormal) {
    installation.InstallStamp =
        WriteInstallStamp(GetDataFolder(kHiddenData, kind, scope, destination, installation.Log));
  }
  return installation;
}

bool WriteInstallationFiles(TInstallation& installation, TRunOutcome& outcome, const TPlanProgress& progress) {
  const TOnWriteFailure onFailure = installation.Inputs.OnWriteFailure;
  if (RunPlan(installation.Plan, installation.Log, onFailure, progress)) return true;
  outcome.Set(kExitFileNotWritten, onFailure == TOnWriteFailure::kStop
                                       ? "a file could not be written, the silent installation stopped"
                                       : "a file could not be written, the installation stopped");
  return false;
}

void FinishInstallation(TInstallation& installation, const TShortcutChoice& shortcuts) {
  const TInstallKind kind = installation.Inputs.Kind;
  const std::wstring& destination = installation.Inputs.Destination;
  WriteCommonData(GetDataFolder(kDataRoot, kind, installation.Inputs.Scope, destination, installation.Log));
  if (IsPortable(installation)) {
    WritePortableMarker(destination);
  } else {
    CreateShortcuts(destination, shortcuts, LogMadeShortcut(installation.Log));
  }
}

void CloseInstallation(TInstallation& installation, TRunOutcome& outcome) {
  if (!IsPortable(installation)) {
    // Until the history is written the run counts as one whose files were not all written: an
    // error here leaves it so, and the run ends with that code unless this step is taken again
    // and succeeds.
    outcome.Set(kExitFileNotWritten, "Update.log could not be written");
    WriteUpdateLog(installation.Plan.UpdateList, installation.InstallStamp, installation.Inputs.Scope,
                   installation.Log);
  }
  // Only an installation whose files went through is finished and closed.
  outcome.Set(kExitFinished, "the installation finished");
}

void SaveInstallationRecord(const TInstallation& installation, const TSetupChoices& choices) {
  if (IsPortable(installation)) return;
  try {
    SaveSettings(installation.Inputs.Destination, choices, TInstallKind::kNormal, installation.Inputs.Scope);
    DiagnosticLine("Settings and uninstall entry saved");
    SaveInstallLog(installation.Log);
  } catch (const ETextFileError&) {
    // Install.log's own failure, already named in the diagnostic log.
  } catch (const std::exception& error) {
    DiagnosticLine(std::string("Settings or Install.log not saved: ") + error.what());
  }
}
