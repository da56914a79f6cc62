// The setup's run state: the payload catalogue, the wizard's pages, the run's values that the
// wizard hands down to the installation, and how the run ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "install/run_outcome.h"
#include "system/destination_folders.h"

class TAttachedFiles;

// The wizard's pages, in their order; the closing step ends the wizard and is never shown.
enum TPage : std::uint8_t {
  kWelcomePage = 0,
  kLicencePage = 1,
  kDestinationPage = 2,
  kReadyPage = 3,
  kInstallingPage = 4,
  kFinishedPage = 5,
  kClosingStep = 6,
};
inline constexpr std::uint8_t kPageCountWithClosing = 7;

extern TAttachedFiles* AttachedFiles;  // the payload catalogue, alive until the process ends

// How the run ends: the process exit code and why. Only its Set changes the code.
extern TRunOutcome RunOutcome;

// The run's values, decided here and handed to the installation's steps as parameters.
extern bool Silent;           // no window, no questions, results by exit code
extern std::wstring DestDir;  // destination folder
// Who the installation is for, decided at start from the setup's rights and its switches.
extern TInstallScope Scope;

// What the start found out about the two kinds of installation.
struct TScopeFindings {
  bool AllUsersPossible = true;      // the run may install for all users
  std::wstring OwnInstallation;      // the folder of the current user's installation, when one exists
  std::wstring MachineInstallation;  // the folder of the installation for all users, when one exists
};

// Who the installation is for: the scope a switch asked for; else the current user when the
// run may not install for all users, or when the only installation there is the current user's
// own (it is updated as it is, not turned into one for all users); else all users.
TInstallScope DecideScope(std::optional<TInstallScope> asked, const TScopeFindings& found);

// True when DecideScope chose the current user's own installation although the run may install
// for all users and no switch asked for it: the run then says which installation it updates.
bool UpdatesOwnInstallation(std::optional<TInstallScope> asked, const TScopeFindings& found);

// The portable-copy choice. The wizard keeps it equal to its portable box, writing it whenever
// the box changes.
extern bool PortableChosen;

// True exactly when the user chose a portable copy.
bool IsPortable();

// The kind of this installation, as the installation's steps and the system helpers take it.
TInstallKind InstallKind();

// CombinePath(DestDir, name): a file in the destination folder.
std::wstring DestPath(std::string_view name);
