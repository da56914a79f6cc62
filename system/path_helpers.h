// Path helpers: comparison, special folders, folder creation and whole-file writes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "base/path_text.h"

// Windows special folders the setup asks for, by CSIDL number.
enum TSpecialFolder : int {
  kCsidlPrograms = 2,
  kCsidlPersonal = 5,
  kCsidlDesktopDirectory = 16,
  kCsidlCommonPrograms = 23,
  kCsidlCommonDesktopDirectory = 25,
  kCsidlLocalAppData = 28,
  kCsidlCommonAppData = 35,
  kCsidlProgramFiles = 38,
};
// Added to a CSIDL number: the shell makes the folder when it is missing (a user's own folders
// may not exist yet before the user's first program that needs them).
inline constexpr int kCsidlFlagCreate = 0x8000;

// The text mapped to upper case in the user's locale.
std::wstring UpperCase(std::wstring_view text);

// True when both texts are equal once mapped to upper case in the user's locale.
bool SameText(std::wstring_view a, std::wstring_view b);

// True when the first characters of `text`, as many as `prefix` has, equal `prefix` under
// SameText. An empty prefix matches every text; nothing checks that the prefix ends at a
// separator.
bool IsPathPrefix(std::wstring_view text, std::wstring_view prefix);

// The special folder's path exactly as the shell gives it, or the empty string when the shell
// cannot tell. A path once found is the answer for the rest of the process. The remembered
// paths are not guarded: ask from one thread only.
std::wstring GetSpecialFolder(int csidl);

// True when `path` names an existing file; a folder of that name, or a path Windows cannot look
// at, is no file.
bool FileExists(const std::wstring& path);

// True only when `path` names an existing folder and is, ignoring case and with a final
// backslash, exactly the full spelling Windows gives that folder (as the current directory
// would report it). The current directory is not touched.
bool DirExists(std::wstring_view path);

// What a helper made on disk, as it tells whoever records an installation.
enum class TMadeKind : std::uint8_t { kFolder, kFile };
using TMadeCallback = std::function<void(TMadeKind kind, const std::wstring& path)>;

// Creates the folder and every missing parent, outermost first, telling `made` of each one that
// was missing (even when its creation fails). Nothing is told of a folder that exists; an empty
// path does nothing.
void ForceDirs(const std::wstring& path, const TMadeCallback& made = {});

// The folders one run of writes has found or made, each spelt as it was asked for, so that a
// folder holding many files is looked at once: every look costs Windows several calls.
class TKnownFolders {
 public:
  bool Contains(const std::wstring& folder) const { return folders_.contains(folder); }
  void Add(const std::wstring& folder) { folders_.insert(folder); }
  // After a failed write the folders are looked at again: the user may have changed them.
  void Clear() { folders_.clear(); }

 private:
  std::set<std::wstring> folders_;
};

// ForceDirs within a run of writes: a folder in `known` is taken as existing; each folder found
// or made is added. What `made` is told is the same as without `known`.
void ForceDirs(const std::wstring& path, const TMadeCallback& made, TKnownFolders& known);

// Creates or truncates the file and writes all bytes with one write. Reports nothing: callers
// write auxiliary files whose absence shows up later.
void WriteWholeFile(const std::wstring& path, std::string_view bytes);

// Shows the Windows folder picker, opened on `path` (without its final backslash). When the
// user chooses a folder, `path` becomes it and the result is true; a cancelled picker leaves
// `path` as it was and gives false.
bool BrowseForFolder(std::wstring& path, HWND owner);
