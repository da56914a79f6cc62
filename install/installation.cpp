// The installation's run-wide values: how the run was started, what the user chose, how it ends,
// and the folders these choices decide.
#include "install/installation.h"

#include "install/install_log.h"

bool Silent = false;
std::wstring DestDir;
bool PortableChosen = false;

bool IsPortable() { return PortableChosen; }

TInstallKind InstallKind() { return IsPortable() ? TInstallKind::kPortable : TInstallKind::kNormal; }

std::wstring DestPath(std::string_view name) { return CombinePath(DestDir, name); }

std::wstring GetDataFolder(TDataFolderKind kind, TInstallKind install, const std::wstring& destination) {
  std::wstring folder = install == TInstallKind::kPortable ? destination : DataFolderPath(kind);
  if (folder.empty()) return folder;
  IncludeBackslash(folder);
  // The root is made (and logged) before the folder inside it.
  ForceDirs(folder, LogMade);
  return folder;
}
