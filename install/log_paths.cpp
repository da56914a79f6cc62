// Which paths a log may make the uninstaller touch: full paths that name exactly themselves,
// inside the installation's folders a whole folder name at a time.
#include "install/log_paths.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "base/file_names.h"
#include "base/utf_text.h"
#include "install/install_log.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "system/shortcuts.h"

namespace {

// Shell folders that no log line ever makes the uninstaller remove, even empty: the start-up
// folders lie inside the Start menu's programs folders, the others above places a destination
// may be chosen.
constexpr int kShellFolders[] = {
    CSIDL_STARTMENU,
    CSIDL_PROGRAMS,
    CSIDL_STARTUP,
    CSIDL_DESKTOPDIRECTORY,
    CSIDL_COMMON_STARTMENU,
    CSIDL_COMMON_PROGRAMS,
    CSIDL_COMMON_STARTUP,
    CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_PROFILE,
    CSIDL_PERSONAL,
    CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,
    CSIDL_COMMON_APPDATA,
    CSIDL_COMMON_DOCUMENTS,
    CSIDL_WINDOWS,
    CSIDL_SYSTEM,
    CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILESX86,
    CSIDL_PROGRAM_FILES_COMMON,
};

// The shortcut folders of both scopes: the Start menu's programs folder and the desktop.
constexpr int kShortcutFolders[] = {kCsidlPrograms, kCsidlCommonPrograms, kCsidlDesktopDirectory,
                                    kCsidlCommonDesktopDirectory};

// The length of the part of a full path naming its drive, "C:\", or network share,
// "\\server\share\"; 0 for a path that is not full ("name", "\name", "C:name") or names a
// device namespace ("\\.\", "\\?\").
std::size_t RootLength(std::wstring_view path) {
  const wchar_t drive = path.empty() ? L'\0' : static_cast<wchar_t>(path[0] | 0x20);
  if (path.size() >= 3 && drive >= L'a' && drive <= L'z' && path[1] == L':' && path[2] == L'\\') return 3;
  if (!path.starts_with(L"\\\\")) return 0;
  const std::size_t serverEnd = path.find(L'\\', 2);
  if (serverEnd == std::wstring_view::npos) return 0;
  const std::size_t shareEnd = path.find(L'\\', serverEnd + 1);
  if (shareEnd == std::wstring_view::npos) return 0;
  if (!IsPlainName(path.substr(2, serverEnd - 2)) ||
      !IsPlainName(path.substr(serverEnd + 1, shareEnd - serverEnd - 1))) {
    return 0;
  }
  return shareEnd + 1;
}

}  // namespace

TInstallationFolders InstallationFolders(const std::wstring& destination) {
  TInstallationFolders folders;
  folders.Destination = FullFolder(destination);
  folders.DataRoot = FullFolder(DataFolderPath(kDataRoot));
  folders.ShortcutName = Utf8ToWide(ShortcutName());
  for (const int csidl : kShortcutFolders) {
    std::wstring folder = FullFolder(GetSpecialFolder(csidl));
    if (!folder.empty()) folders.Shortcuts.push_back(std::move(folder));
  }
  for (const int csidl : kShellFolders) {
    std::wstring folder = FullFolder(GetSpecialFolder(csidl));
    if (!folder.empty()) folders.Shell.push_back(std::move(folder));
  }
  return folders;
}

std::wstring WithBackslashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::optional<std::wstring> DecodePath(std::string_view text) {
  std::optional<std::wstring> path = DecodeLogLine(text);
  if (!path) return std::nullopt;
  return WithBackslashes(std::move(*path));
}

bool IsPlainFullPath(std::wstring_view path, TUninstallTarget target) {
  const std::size_t root = RootLength(path);
  if (root == 0) return false;
  std::wstring_view rest = path.substr(root);
  if (target == TUninstallTarget::kFolder) {
    if (rest.empty()) return true;
    if (rest.back() != L'\\') return false;
    rest.remove_suffix(1);
  }
  for (;;) {
    const std::size_t end = rest.find(L'\\');
    if (!IsPlainName(rest.substr(0, end))) return false;
    if (end == std::wstring_view::npos) return true;
    rest.remove_prefix(end + 1);
  }
}

std::wstring FullFolder(std::wstring path) {
  path = WithBackslashes(std::move(path));
  IncludeBackslash(path);
  return IsPlainFullPath(path, TUninstallTarget::kFolder) ? path : std::wstring();
}

bool IsInside(std::wstring_view path, std::wstring_view folder) {
  return !folder.empty() && folder.back() == L'\\' && path.size() > folder.size() && IsPathPrefix(path, folder);
}

bool IsTrustedFile(const std::wstring& path, const TInstallationFolders& folders) {
  if (!IsPlainFullPath(path, TUninstallTarget::kFile)) return false;
  if (IsInside(path, folders.Destination) || IsInside(path, folders.DataRoot)) return true;
  const std::wstring folder = FolderPart(path);
  return SameText(path.substr(folder.size()), folders.ShortcutName) &&
         std::ranges::any_of(folders.Shortcuts,
                             [&](const std::wstring& shortcuts) { return SameText(folder, shortcuts); });
}

bool IsTrustedFolder(const std::wstring& folder, const TInstallationFolders& folders) {
  if (!IsPlainFullPath(folder, TUninstallTarget::kFolder) || RootLength(folder) == folder.size()) return false;
  if (std::ranges::any_of(folders.Shell, [&](const std::wstring& shell) { return SameText(folder, shell); })) {
    return false;
  }
  if (SameText(folder, folders.Destination) || SameText(folder, folders.DataRoot)) return true;
  return IsInside(folders.Destination, folder) || IsInside(folder, folders.Destination) ||
         IsInside(folder, folders.DataRoot);
}
