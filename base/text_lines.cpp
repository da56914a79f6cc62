// Text lines in the text-file format of the setup's logs.
#include "base/text_lines.h"

namespace {

constexpr char kLineBreak[] = "\r\n";

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);

  std::vector<std::string> lines;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if (ch != '\r' && ch != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(bytes.substr(lineStart, i - lineStart));
    // CR LF is one break; a CR or an LF alone is one too.
    i += (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    lineStart = i;
  }
  if (lineStart < bytes.size()) lines.emplace_back(bytes.substr(lineStart));
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) {
    bytes += line;
    bytes += kLineBreak;
  }
  return bytes;
}
