// Small helpers on UTF-16 paths: separators, case-insensitive comparison, special folders.
#include "system/path_helpers.h"

#include <windows.h>
#include <shlobj.h>

#include "toolkit/utf_text.h"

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

std::wstring UpperCase(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::wstring(text);
  std::wstring upper(static_cast<std::size_t>(needed), L'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, upper.data(), needed);
  return upper;
}

bool SameText(std::wstring_view a, std::wstring_view b) { return UpperCase(a) == UpperCase(b); }

bool IsPathPrefix(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  return SameText(text.substr(0, prefix.size()), prefix);
}

std::wstring GetSpecialFolder(int csidl) {
  wchar_t path[MAX_PATH + 1] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  return std::wstring(path);
}

std::wstring CombinePath(std::wstring folder, std::string_view name) {
  IncludeBackslash(folder);
  return folder + Utf8ToWide(name);
}
