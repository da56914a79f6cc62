// The two logs as the uninstaller reads them: whole and bounded, line by line, a damaged line
// spoiling only itself, and the public files of Update.log under their stamps. Plain C++: the
// uninstaller reads the files and hands their bytes over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "install/log_paths.h"

// The largest log the uninstaller reads, far beyond any installation's (about a hundred lines
// of a hundred bytes): a larger one is refused as unreadable (ERROR_FILE_TOO_LARGE) rather than
// read into memory.
inline constexpr std::size_t kLargestLog = 1024 * 1024;

// Calls `line` with every line of a log that is not empty, in order. A line ends at CR LF, a
// lone CR or a lone LF. Unlike the setup's reading, a NUL byte does not end the text: it spoils
// its own line, which is then reported, and every later line is still read.
template <typename TLineHandler>
void ForEachLogLine(std::string_view bytes, TLineHandler line) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      line(bytes);
      return;
    }
    if (end > 0) line(bytes.substr(0, end));
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    bytes.remove_prefix(end + (crLf ? 2 : 1));
  }
}

// A public file of Update.log, with the stamp of the installation that wrote it.
struct TListedFile {
  std::string Line;                // the path as the log spells it, without its "\t!"
  std::optional<TDateTime> Stamp;  // nothing when no readable stamp line stands above it
};

// The files of Update.log, each under the stamp line above it, in the order of their listings.
// A file listed twice counts under its later listing, the one of the installation that wrote it
// last; the listings are told apart by the text they spell, ignoring case as `upper` maps it.
std::vector<TListedFile> ListedFiles(std::string_view log, TUpperCase upper);
