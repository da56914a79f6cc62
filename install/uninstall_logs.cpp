// The two logs as the uninstaller reads them: whole and bounded, line by line, a damaged line
// spoiling only itself, and the public files of Update.log under their stamps.
#include "install/uninstall_logs.h"

#include <unordered_map>

#include "install/log_lines.h"

namespace {

// What tells two listings of Update.log apart: the path they spell, ignoring case; a line that
// spells no path (damaged bytes, a NUL) by its bytes, which the decoder would cut short.
std::wstring ListingKey(const std::string& path, TUpperCase upper) {
  if (const std::optional<std::wstring> decoded = DecodePath(path)) return upper(*decoded);
  std::wstring bytes(1, L'\0');  // no path begins with it
  for (const char ch : path) bytes += static_cast<wchar_t>(static_cast<unsigned char>(ch));
  return bytes;
}

}  // namespace

std::vector<TListedFile> ListedFiles(std::string_view log, TUpperCase upper) {
  std::vector<std::optional<TListedFile>> listings;
  std::unordered_map<std::wstring, std::size_t> latest;  // each spelling's last listing
  std::optional<TDateTime> stamp;
  ForEachLogLine(log, [&](std::string_view line) {
    if (line.front() == kStampMark) {
      stamp = ParseStampLine(line);
      return;
    }
    std::string path(line.substr(0, line.find('\t')));
    const auto [found, added] = latest.try_emplace(ListingKey(path, upper), listings.size());
    if (!added) {
      listings[found->second].reset();
      found->second = listings.size();
    }
    listings.push_back(TListedFile{std::move(path), stamp});
  });
  std::vector<TListedFile> files;
  for (std::optional<TListedFile>& listing : listings) {
    if (listing) files.push_back(std::move(*listing));
  }
  return files;
}
