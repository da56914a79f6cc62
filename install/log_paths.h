// Which paths a log may make the uninstaller touch: full paths that name exactly themselves,
// inside the installation's folders a whole folder name at a time. Plain C++: the folders and
// the way to compare paths are given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/uninstall_plan.h"

// Maps a text to upper case, as paths are compared ignoring case: the uninstaller passes the
// user's locale's mapping, the one Windows compares file names with.
using TUpperCase = std::wstring (*)(std::wstring_view text);

// The folders an uninstallation trusts, as full paths ending in a backslash, and how their
// paths are compared.
struct TInstallationFolders {
  std::wstring Destination;             // empty when not a full path
  std::wstring DataRoot;                // empty when not a full path
  std::vector<std::wstring> Shortcuts;  // those the shell names
  std::vector<std::wstring> Shell;      // the shell's own folders, never removed
  std::wstring ShortcutName;            // the one file of the shortcut folders that is the installation's
  TUpperCase UpperCase = nullptr;       // never null once the folders are gathered
};

// `path` with every "/" turned into "\": Windows reads both as separators, the checks here see
// only backslashes.
std::wstring WithBackslashes(std::wstring path);

// The path a log spells after its mark, forward slashes turned into backslashes. Nothing when
// the bytes are not exactly the UTF-8 the setup writes: the decoder drops what it cannot read,
// and a damaged line could then name another file than the one it spells.
std::optional<std::wstring> DecodePath(std::string_view text);

// True for a full path whose every part names exactly itself. A folder ends in a backslash (a
// bare drive passes here, and is refused where folders are trusted), a file does not.
bool IsPlainFullPath(std::wstring_view path, TUninstallTarget target);

// `path` as a full folder path ending in a backslash; empty when it is not one.
std::wstring FullFolder(std::wstring path);

// True when both paths are equal once mapped by `upper`.
bool SamePath(std::wstring_view a, std::wstring_view b, TUpperCase upper);

// True when `path` lies inside `folder`, ignoring case as `upper` maps it. Only a folder, ending
// in a backslash, holds anything: its name then ends at a separator, so "C:\CorvelleX\a" is not
// inside "C:\Corvelle\", and a file "C:\Corvelle\Pro" holds nothing, not even "C:\Corvelle\Prog\".
bool IsInside(std::wstring_view path, std::wstring_view folder, TUpperCase upper);

// True for a file inside the destination or the data root, or the installation's shortcut itself
// in a shortcut folder: the user's other shortcuts there are none of the installation's business.
bool IsTrustedFile(const std::wstring& path, const TInstallationFolders& folders);

// True for a folder inside the destination or the data root, those two themselves, or a level
// above the destination that the installation made on its way there ("C:\Outils\" of
// "C:\Outils\Corvelle\"): never a drive, a share or a folder of the shell.
bool IsTrustedFolder(const std::wstring& folder, const TInstallationFolders& folders);
