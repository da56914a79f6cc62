// The data folders of an installation, made where its kind and destination put them.
#pragma once

#include <string>

#include "system/destination_folders.h"

// The data folder of that kind for an installation of that kind into `destination`, ending in a
// backslash, created with its missing parents, each new folder logged. In a portable
// installation every kind is the destination folder; a normal one's do not depend on it.
std::wstring GetDataFolder(TDataFolderKind kind, TInstallKind install, const std::wstring& destination);
