// Where things go: the destination folder, portable copies and the shared data folders.
#include "system/destination_folders.h"

#include <windows.h>

#include <cassert>

#include "system/path_helpers.h"

namespace {

constexpr char kProductFolder[] = "Corvelle";

// The text without its leading and trailing spaces (other white space stays).
std::wstring_view TrimSpaces(std::wstring_view text) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring_view::npos) return {};
  const std::size_t last = text.find_last_not_of(L' ');
  return text.substr(first, last - first + 1);
}

// A drive letter and colon, or the two backslashes of a network path.
bool HasDrivePart(std::wstring_view text) { return (text.size() >= 2 && text[1] == L':') || text.starts_with(L"\\\\"); }

// Everything after the last backslash or colon.
std::wstring_view LastComponent(std::wstring_view text) {
  const std::size_t last = text.find_last_of(L"\\:");
  return last == std::wstring_view::npos ? text : text.substr(last + 1);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::wstring DataFolderPath(TDataFolderKind kind, TInstallScope scope) {
  assert(kind == kDataRoot || kind == kHiddenData || kind == kPublicData);
  std::wstring root =
      GetSpecialFolder(scope == TInstallScope::kAllUsers ? kCsidlCommonAppData : kCsidlLocalAppData | kCsidlFlagCreate);
  if (root.empty()) root = GetSpecialFolder(kCsidlPersonal);
  std::wstring folder = CombinePath(root, kProductFolder);
  if (kind != kDataRoot) folder = CombinePath(folder, kind == kHiddenData ? "Hidden" : "Public");
  IncludeBackslash(folder);
  return folder;
}

TNormalisedDestination NormaliseDestinationText(std::wstring_view text) {
  // 1. Spaces around the text and one final backslash go.
  std::wstring destination = ExcludeBackslash(TrimSpaces(text));
  // 2. A text that names no drive and no network share means the program-files folder.
  const std::wstring programFiles = GetSpecialFolder(kCsidlProgramFiles);
  if (!HasDrivePart(destination)) destination = programFiles;
  // 3. A bare drive, a text still ending in a separator, or the program-files folder itself
  //    would spread the product over a shared folder: it gets a folder of its own.
  if (LastComponent(destination).empty() || SameText(destination, programFiles)) {
    destination = CombinePath(destination, kProductFolder);
  }
  // 4. A marker file (a folder of that name does not count) means a portable copy lives here.
  const bool holdsPortableCopy = IsFile(CombinePath(destination, kPortableMarker));
  return {destination, holdsPortableCopy};
}

std::wstring DefaultDestination(const std::wstring& remembered, TInstallScope scope) {
  if (!remembered.empty() && DirExists(remembered)) return remembered;
  if (scope == TInstallScope::kCurrentUser) {
    return CombinePath(CombinePath(GetSpecialFolder(kCsidlLocalAppData | kCsidlFlagCreate), "Programs"),
                       kProductFolder);
  }
  return CombinePath(GetSpecialFolder(kCsidlProgramFiles), kProductFolder);
}

bool IsPortableDestinationRefused(std::wstring_view destination) {
  return IsPathPrefix(destination, GetSpecialFolder(kCsidlProgramFiles));
}
