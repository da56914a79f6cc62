// Reads the payload manifest: which files the setup carries, in which order, with which dates.
#include "tools/payload_manifest.h"

#include <cstdio>

namespace {

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Reads exactly `digits` decimal digits at `text[at]`.
bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool ParseStamp(std::string_view text, TDateTimeParts& parts) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return false;
  }
  return ReadNumber(text, 0, 4, parts.Year) && ReadNumber(text, 5, 2, parts.Month) &&
         ReadNumber(text, 8, 2, parts.Day) && ReadNumber(text, 11, 2, parts.Hour) &&
         ReadNumber(text, 14, 2, parts.Minute) && ReadNumber(text, 17, 2, parts.Second) && IsValidDateTime(parts);
}

std::string LineMessage(int line, const std::string& what) {
  return "manifest line " + std::to_string(line) + ": " + what;
}

}  // namespace

std::string ParseManifest(std::string_view text, std::vector<TManifestEntry>& entries) {
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() != 3) {
      return LineMessage(lineNumber, "expected name, source and time stamp separated by tabs");
    }
    TManifestEntry entry;
    entry.Name = fields[0];
    entry.Source = fields[1];
    entry.Line = lineNumber;
    if (entry.Source.empty()) return LineMessage(lineNumber, "the source file is missing");
    if (!ParseStamp(fields[2], entry.Stamp)) {
      return LineMessage(lineNumber, "time stamp \"" + std::string(fields[2]) +
                                         "\" is not a date and time written YYYY-MM-DD HH:MM:SS");
    }
    // The setup dates installed files through DOS times, which have a two-second resolution;
    // an odd second would come back one second earlier and the file would look changed.
    if (entry.Stamp.Second % 2 != 0) {
      return LineMessage(
          lineNumber, "time stamp \"" + std::string(fields[2]) + "\" has an odd number of seconds; use an even second");
    }
    entries.push_back(std::move(entry));
  }
  return {};
}
