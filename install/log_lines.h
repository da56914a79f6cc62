// The lines of Install.log and Update.log as text: their marks, their decoding and the stamp
// lines, plain C++ shared by the setup, which writes them, and the uninstaller, which reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"

// The marks that begin the installation log's lines of a made folder and of a written file.
inline constexpr std::string_view kMadeDirMark = "Made Dir: ";
inline constexpr std::string_view kFileCopyMark = "File Copy: ";

// The first character of the update log's stamp lines.
inline constexpr char kStampMark = '*';

// A line of either log as UTF-16 when it decodes without loss, that is when encoding the decoded
// text again gives the same bytes (the setup's own lines always do, paths outside the Basic
// Multilingual Plane included); nothing otherwise, so two distinct odd lines never decode alike.
std::optional<std::wstring> DecodeLogLine(std::string_view line);

// The stamp of a stamp line as StampLine writes it, hexadecimal digits of either case accepted.
// Nothing when the line is no stamp line, is damaged, or its value is no date of the years 1
// to 9999.
std::optional<TDateTime> ParseStampLine(std::string_view line);
