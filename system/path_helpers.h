// Small helpers on UTF-16 paths: separators, case-insensitive comparison, special folders.
#pragma once

#include <string>
#include <string_view>

// Windows special folders the setup asks for, by CSIDL number.
enum TSpecialFolder : int {
  kCsidlPrograms = 2,
  kCsidlPersonal = 5,
  kCsidlDesktopDirectory = 16,
  kCsidlCommonPrograms = 23,
  kCsidlCommonDesktopDirectory = 25,
  kCsidlCommonAppData = 35,
  kCsidlProgramFiles = 38,
};

// Makes a non-empty path end in one backslash: a final "/" or "\" becomes "\", otherwise "\"
// is appended. An empty path stays empty.
void IncludeBackslash(std::wstring& path);

// The path without its final backslash, if it has one; a final "/" stays.
std::wstring ExcludeBackslash(std::wstring_view path);

// The text mapped to upper case in the user's locale.
std::wstring UpperCase(std::wstring_view text);

// True when both texts are equal once mapped to upper case in the user's locale.
bool SameText(std::wstring_view a, std::wstring_view b);

// True when the first characters of `text`, as many as `prefix` has, equal `prefix` under
// SameText. An empty prefix matches every text; nothing checks that the prefix ends at a
// separator.
bool IsPathPrefix(std::wstring_view text, std::wstring_view prefix);

// The special folder's path exactly as the shell gives it, or the empty string when the shell
// cannot tell.
std::wstring GetSpecialFolder(int csidl);

// IncludeBackslash(folder) followed by the UTF-8 name; an empty folder gives the name alone.
std::wstring CombinePath(std::wstring folder, std::string_view name);
