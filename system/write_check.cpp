// Whether this process may write into a folder, found out by really writing there.
#include "system/write_check.h"

#include <string>

#include "base/handles.h"
#include "base/path_text.h"

DWORD TryCreatingFileIn(const std::wstring& folder) {
  const std::wstring path = CombinePath(
      folder, "corvelle-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + ".tmp");
  const TFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.Valid() ? 0 : GetLastError();
}

DWORD DestinationWriteError(const std::wstring& destination) {
  // Up from the destination to the first folder (or file) that exists; the drive's root ends
  // the walk whether it exists or not.
  std::wstring existing = ExcludeBackslash(destination);
  while (!existing.empty() && GetFileAttributesW(existing.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::wstring parent = ExcludeBackslash(FolderPart(existing));
    if (parent.size() >= existing.size()) break;
    existing = parent;
  }
  // A relative destination lies in the current folder.
  return TryCreatingFileIn(existing.empty() ? std::wstring(L".") : existing);
}
