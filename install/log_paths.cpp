// Which paths a log may make the uninstaller touch: full paths that name exactly themselves,
// inside the installation's folders a whole folder name at a time.
#include "install/log_paths.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/path_text.h"
#include "install/log_lines.h"

namespace {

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

bool SamePath(std::wstring_view a, std::wstring_view b, TUpperCase upper) { return upper(a) == upper(b); }

bool IsInside(std::wstring_view path, std::wstring_view folder, TUpperCase upper) {
  return !folder.empty() && folder.back() == L'\\' && path.size() > folder.size() &&
         SamePath(path.substr(0, folder.size()), folder, upper);
}

bool IsTrustedFile(const std::wstring& path, const TInstallationFolders& folders) {
  const TUpperCase upper = folders.UpperCase;
  if (!IsPlainFullPath(path, TUninstallTarget::kFile)) return false;
  if (IsInside(path, folders.Destination, upper) || IsInside(path, folders.DataRoot, upper)) return true;
  const std::wstring folder = FolderPart(path);
  return SamePath(path.substr(folder.size()), folders.ShortcutName, upper) &&
         std::ranges::any_of(folders.Shortcuts,
                             [&](const std::wstring& shortcuts) { return SamePath(folder, shortcuts, upper); });
}

bool IsTrustedFolder(const std::wstring& folder, const TInstallationFolders& folders) {
  const TUpperCase upper = folders.UpperCase;
  if (!IsPlainFullPath(folder, TUninstallTarget::kFolder) || RootLength(folder) == folder.size()) return false;
  if (std::ranges::any_of(folders.Shell, [&](const std::wstring& shell) { return SamePath(folder, shell, upper); })) {
    return false;
  }
  if (SamePath(folder, folders.Destination, upper) || SamePath(folder, folders.DataRoot, upper)) return true;
  return IsInside(folders.Destination, folder, upper) || IsInside(folder, folders.Destination, upper) ||
         IsInside(folder, folders.DataRoot, upper);
}
