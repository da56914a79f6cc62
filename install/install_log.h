// The installation log: the folders the setup created and the files it wrote, kept in
// Install.log of the destination folder across installations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/string_list.h"
#include "install/log_lines.h"
#include "system/path_helpers.h"

// The installation log of one installation, from the installing page on: plain data that the
// functions below fill and write, held by whoever runs the installation.
struct TInstallLog {
  TStringList Lines;             // the lines in the order they were recorded, each once
  std::wstring Path;             // Install.log of a normal installation; empty for a portable copy
  std::int32_t Suppression = 0;  // lines are recorded only while this is 0
};

// Compares two log lines as the text they spell, ignoring case, in string-sort mode, as the
// user's locale orders text. Both the installation log and the update log use it.
int CompareLogLines(const std::string& a, const std::string& b);

// Records the line in `log` unless its logging is suppressed or an equal line is already there.
void LogLine(TInstallLog& log, std::string_view line);

// Suppresses the logging of `log` until the matching ResumeLog; calls nest.
void SuppressLog(TInstallLog& log);
void ResumeLog(TInstallLog& log);

// Records a folder or file the installation made as a "Made Dir: " or "File Copy: " line of
// `log`. A folder is named in the diagnostic log too, whether or not the line is recorded.
void LogMade(TInstallLog& log, TMadeKind kind, const std::wstring& path);

// LogMade into `log`, as the system helpers report what they make; `log` must outlive it.
TMadeCallback LogMadeInto(TInstallLog& log);

// Starts the log of an installation: the lines of the Install.log at `path` when it exists
// (read errors are ignored), which SaveInstallLog replaces. An empty path, for a portable copy,
// reads and names no file: its lines are gathered and never written.
TInstallLog OpenInstallLog(const std::wstring& path);

// Writes the log to its Install.log, creating it anew. Throws ETextFileError when it cannot.
void SaveInstallLog(const TInstallLog& log);
