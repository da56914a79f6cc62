// The installation's run-wide values: how the run was started, what the user chose, how it ends,
// and the folders these choices decide.
#include "install/installation.h"

#include "install/install_log.h"
#include "toolkit/diagnostic_log.h"
#include "toolkit/utf_text.h"

bool Silent = false;
std::wstring DestDir;
bool PortableChosen = false;

bool IsPortable() { return PortableChosen; }

TInstallKind InstallKind() { return IsPortable() ? TInstallKind::kPortable : TInstallKind::kNormal; }

std::wstring DestPath(std::string_view name) { return CombinePath(DestDir, name); }

// The diagnostic log names every folder made here, also those of files the installation log
// leaves out; a file is named there by the code that wrote it, which knows what it is.
void LogMade(TMadeKind kind, const std::wstring& path) {
  LogLine(std::string(kind == TMadeKind::kFolder ? kMadeDirMark : kFileCopyMark) + WideToUtf8(path));
  if (kind == TMadeKind::kFolder) DiagnosticLine("Folder made: " + WideToUtf8(path));
}

std::wstring GetDataFolder(TDataFolderKind kind) {
  std::wstring folder = IsPortable() ? DestDir : DataFolderPath(kind);
  if (folder.empty()) return folder;
  IncludeBackslash(folder);
  // The root is made (and logged) before the folder inside it.
  ForceDirs(folder, LogMade);
  return folder;
}
