// Paths as text: the final backslash, the folder part and joining a folder to a name.
#include "base/path_text.h"

#include "base/utf_text.h"

void IncludeBackslash(std::wstring& path) {
  if (path.empty()) return;
  if (path.back() == L'/' || path.back() == L'\\') {
    path.back() = L'\\';
  } else {
    path.push_back(L'\\');
  }
}

std::wstring ExcludeBackslash(std::wstring_view path) {
  if (!path.empty() && path.back() == L'\\') path.remove_suffix(1);
  return std::wstring(path);
}

std::wstring CombinePath(std::wstring folder, std::string_view name) {
  IncludeBackslash(folder);
  return folder + Utf8ToWide(name);
}

std::wstring FolderPart(std::wstring_view path) {
  const std::size_t last = path.find_last_of(L"\\:");
  if (last == std::wstring_view::npos) return {};
  return std::wstring(path.substr(0, last + 1));
}
