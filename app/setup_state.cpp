// The wizard's run state: the payload catalogue, the run's values and why the run ends.
#include "app/setup_state.h"

#include "system/path_helpers.h"

TAttachedFiles* AttachedFiles = nullptr;
TRunOutcome RunOutcome;

bool Silent = false;
std::wstring DestDir;
TInstallScope Scope = TInstallScope::kAllUsers;
bool PortableChosen = false;

bool IsPortable() { return PortableChosen; }

TInstallKind InstallKind() { return IsPortable() ? TInstallKind::kPortable : TInstallKind::kNormal; }

std::wstring DestPath(std::string_view name) { return CombinePath(DestDir, name); }

TInstallScope DecideScope(std::optional<TInstallScope> asked, const TScopeFindings& found) {
  if (asked) return *asked;
  if (!found.AllUsersPossible) return TInstallScope::kCurrentUser;
  if (!found.OwnInstallation.empty() && found.MachineInstallation.empty()) return TInstallScope::kCurrentUser;
  return TInstallScope::kAllUsers;
}

bool UpdatesOwnInstallation(std::optional<TInstallScope> asked, const TScopeFindings& found) {
  return !asked && found.AllUsersPossible && DecideScope(asked, found) == TInstallScope::kCurrentUser;
}
