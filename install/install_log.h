// The installation log: the folders the setup created and the files it wrote, kept in
// Install.log of the destination folder across installations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/path_helpers.h"
#include "base/string_list.h"

// The marks that begin the installation log's lines of a made folder and of a written file.
inline constexpr std::string_view kMadeDirMark = "Made Dir: ";
inline constexpr std::string_view kFileCopyMark = "File Copy: ";

extern TStringList* InstallLog;      // installation log lines, from the installing page on
extern std::wstring InstallLogPath;  // Install.log of a normal installation

// Compares two log lines as the text they spell, ignoring case, in string-sort mode, as the
// user's locale orders text. Both the installation log and the update log use it.
int CompareLogLines(const std::string& a, const std::string& b);

// A line of either log as UTF-16 when it decodes without loss, that is when encoding the decoded
// text again gives the same bytes (the setup's own lines always do, paths outside the Basic
// Multilingual Plane included); nothing otherwise, so two distinct odd lines never decode alike.
std::optional<std::wstring> DecodeLogLine(std::string_view line);

// Records the line unless logging is suppressed or an equal line is already there.
void LogLine(std::string_view line);

// Suppresses logging until the matching ResumeLog; calls nest.
void SuppressLog();
void ResumeLog();
std::int32_t LogSuppressionCount();

// Records a folder or file the installation made as a "Made Dir: " or "File Copy: " line; the
// system helpers report what they make through it. A folder is named in the diagnostic log too.
void LogMade(TMadeKind kind, const std::wstring& path);

// Starts the log of this installation: an empty list, then the lines of the Install.log at
// `path` when it exists (read errors are ignored), which SaveInstallLog replaces. An empty path,
// for a portable copy, reads and names no file: its lines are gathered and never written.
void OpenInstallLog(const std::wstring& path);

// Writes the log to Install.log, creating it anew. Throws ETextFileError when it cannot.
void SaveInstallLog();
