// Paths as text: the final backslash, the folder part and joining a folder to a name. Plain
// string work, no look at the disk, so that the log readers and their fuzz targets share it
// with the programs.
#pragma once

#include <string>
#include <string_view>

// Makes a non-empty path end in one backslash: a final "/" or "\" becomes "\", otherwise "\"
// is appended. An empty path stays empty.
void IncludeBackslash(std::wstring& path);

// The path without its final backslash, if it has one; a final "/" stays.
std::wstring ExcludeBackslash(std::wstring_view path);

// IncludeBackslash(folder) followed by the UTF-8 name; an empty folder gives the name alone.
std::wstring CombinePath(std::wstring folder, std::string_view name);

// Everything up to and including the path's last backslash or colon; empty when it has none.
std::wstring FolderPart(std::wstring_view path);
