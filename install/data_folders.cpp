// The data folders of an installation, made where its kind and destination put them.
#include "install/data_folders.h"

#include "system/path_helpers.h"

std::wstring GetDataFolder(TDataFolderKind kind, TInstallKind install, TInstallScope scope,
                           const std::wstring& destination, TInstallLog& log) {
  std::wstring folder = install == TInstallKind::kPortable ? destination : DataFolderPath(kind, scope);
  if (folder.empty()) return folder;
  IncludeBackslash(folder);
  // The root is made (and logged) before the folder inside it.
  ForceDirs(folder, LogMadeInto(log));
  return folder;
}
