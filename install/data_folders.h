// The data folders of an installation, made where its kind and destination put them.
#pragma once

#include <string>

#include "install/install_log.h"
#include "system/destination_folders.h"

// The data folder of that kind for an installation of that kind and scope into `destination`,
// ending in a backslash, created with its missing parents, each new folder logged in `log`. In a
// portable installation every kind is the destination folder; a normal one's depend on its scope
// only.
std::wstring GetDataFolder(TDataFolderKind kind, TInstallKind install, TInstallScope scope,
                           const std::wstring& destination, TInstallLog& log);
