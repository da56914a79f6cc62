// The installation's run-wide values: how the run was started, what the user chose, how it ends,
// and the folders these choices decide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "install/run_outcome.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"

extern bool Silent;           // no window, no questions, results by exit code
extern std::wstring DestDir;  // destination folder

// The portable-copy choice. The wizard keeps it equal to its portable box, writing it whenever
// the box changes; the engine reads it through IsPortable.
extern bool PortableChosen;

// True exactly when the user chose a portable copy.
bool IsPortable();

// The kind of this installation, as the system helpers take it.
TInstallKind InstallKind();

// CombinePath(DestDir, name): a file in the destination folder.
std::wstring DestPath(std::string_view name);

// The data folder of that kind for an installation of that kind into `destination`, ending in a
// backslash, created with its missing parents, each new folder logged. In a portable
// installation every kind is the destination folder; a normal one's do not depend on it.
std::wstring GetDataFolder(TDataFolderKind kind, TInstallKind install, const std::wstring& destination);
