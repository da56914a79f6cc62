// Whether this process may write into a folder, found out by really writing there.
#pragma once

#include <windows.h>

#include <string>

// 0 when a new file can be made in `folder`, else Windows' reason. The file has a name no other
// program uses (this process's id and the time) and goes as its handle closes, so nothing is
// left behind either way.
DWORD TryCreatingFileIn(const std::wstring& folder);

// 0 when the installation could write into `destination`: into the folder itself when it
// exists, else into the nearest of its parents that exists, where its folders would be made.
// Else Windows' reason (also for a destination on a drive that does not exist, or below a file).
// Rights alone do not tell: a policy or the folder's own permissions may still refuse a write.
DWORD DestinationWriteError(const std::wstring& destination);
