// Reads the payload manifest: which files the setup carries, in which order, with which dates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

// One record of the payload as the manifest lists it.
struct TManifestEntry {
  std::string Name;      // record name, UTF-8, "\" separators
  std::string Source;    // source file, relative to the payload folder unless absolute
  TDateTimeParts Stamp;  // last-write time, local time, on a whole even second
  int Line = 0;          // line number in the manifest, for messages
};

// Parses manifest text: one record per line as name, TAB, source, TAB, time stamp
// ("YYYY-MM-DD HH:MM:SS", an even number of seconds). Empty lines and lines starting with "#"
// are comments. Returns an empty string, or a message naming the line that is wrong.
std::string ParseManifest(std::string_view text, std::vector<TManifestEntry>& entries);
