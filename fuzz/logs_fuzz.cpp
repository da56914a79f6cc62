// Fuzz target of the logs' text-file format and of the Update.log merge. The lines read from any
// bytes are those an independent reading finds; lines saved and read back are the same lines;
// a log already in the setup's own format is saved back byte for byte; and the merge keeps
// every older file line it should, in its order, under its own stamp or an earlier one of its
// run, and ends with this installation's entry.
//
// Input: the bytes of an Update.log, then optionally the line "#files" and the lines of this
// installation's update list (without that line, the list is empty; its empty and stamp lines
// are left out, as the plan never lists one).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "install/update_history.h"

namespace {

using TLines = std::vector<std::string>;

constexpr std::string_view kListMarker = "\n#files\n";
const std::string kNewStamp = "*00112233445566FF";

void Fail() { std::abort(); }

// How a text editor reads the file, written here apart from the code under test: the text ends
// at the first NUL; CR LF is turned into LF, then every CR left into LF; the text is cut at each
// LF, and a text that ends in a break (or holds nothing) has no line after its last break.
TLines ReadLikeAnEditor(std::string_view bytes) {
  std::string text(bytes.substr(0, bytes.find('\0')));
  std::string unified;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // the LF follows
    unified.push_back(text[i] == '\r' ? '\n' : text[i]);
  }
  TLines lines;
  std::size_t start = 0;
  while (start < unified.size()) {
    const std::size_t end = unified.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(unified.substr(start));
      break;
    }
    lines.push_back(unified.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The bytes as the setup itself writes a log: no NUL, every line ended by CR LF and no CR or LF
// anywhere else.
bool IsInTheSetupsFormat(std::string_view bytes) {
  if (!bytes.empty() && !bytes.ends_with("\r\n")) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
  }
  return true;
}

// The merge's comparison in this target: equal when equal ignoring the case of ASCII letters,
// otherwise ordered byte by byte.
int CompareIgnoringAsciiCase(const std::string& a, const std::string& b) {
  const auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(lower(a[i]));
    const auto y = static_cast<unsigned char>(lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsStamp(const std::string& line) { return !line.empty() && line[0] == '*'; }

bool IsListed(const std::string& line, const TLines& list) {
  return std::ranges::any_of(list,
                             [&](const std::string& listed) { return CompareIgnoringAsciiCase(listed, line) == 0; });
}

// The line of the stamp heading each line (the last stamp line before it), or nothing.
std::vector<std::optional<std::size_t>> HeadingStamps(const TLines& lines) {
  std::vector<std::optional<std::size_t>> heads;
  std::optional<std::size_t> head;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    heads.push_back(head);
    if (IsStamp(lines[i])) head = i;
  }
  return heads;
}

void CheckReading(std::string_view bytes, const TLines& lines) {
  if (lines != ReadLikeAnEditor(bytes)) Fail();
  // Saved and read back: the same lines.
  const std::string saved = JoinTextLines(lines);
  if (SplitTextLines(saved) != lines) Fail();
  // A log in the setup's own format comes back byte for byte.
  if (IsInTheSetupsFormat(bytes) && saved != bytes) Fail();
}

void CheckMerge(const TLines& history, const TLines& updateList) {
  const TLines merged = MergeUpdateHistory(history, updateList, kNewStamp, CompareIgnoringAsciiCase);

  // This installation's entry closes the file: its stamp line, then its files as given.
  if (merged.size() < updateList.size() + 1) Fail();
  const std::size_t kept = merged.size() - updateList.size() - 1;
  if (merged[kept] != kNewStamp || !std::equal(updateList.begin(), updateList.end(), merged.begin() + kept + 1)) Fail();

  // Before it: no empty line, no file written again, no two stamp lines in a row, no stamp
  // line last.
  const TLines older(merged.begin(), merged.begin() + kept);
  for (std::size_t i = 0; i < older.size(); ++i) {
    if (older[i].empty() || IsListed(older[i], updateList)) Fail();
    if (i > 0 && IsStamp(older[i]) && IsStamp(older[i - 1])) Fail();
  }
  if (!older.empty() && IsStamp(older.back())) Fail();

  // Every older file line that was not written again stays, in its order, and nothing else:
  // matched line by line, each under the stamp that headed it or an earlier stamp line.
  const std::vector<std::optional<std::size_t>> heads = HeadingStamps(history);
  std::optional<std::size_t> head;  // the stamp of `older` heading the next file line
  std::size_t from = 0;
  for (const std::string& line : older) {
    // The line stood further on in the history; every file line skipped over went for a reason.
    std::size_t at = from;
    while (at < history.size() && history[at] != line) {
      if (!IsStamp(history[at]) && !history[at].empty() && !IsListed(history[at], updateList)) Fail();
      ++at;
    }
    if (at == history.size()) Fail();
    if (IsStamp(line)) {
      head = at;
    } else if (heads[at].has_value() != head.has_value() || (head && *head > *heads[at])) {
      Fail();
    }
    from = at + 1;
  }
  for (std::size_t at = from; at < history.size(); ++at) {
    if (!IsStamp(history[at]) && !history[at].empty() && !IsListed(history[at], updateList)) Fail();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = input.find(kListMarker);
  const std::string_view logBytes = input.substr(0, marker);
  const TLines history = SplitTextLines(logBytes);
  CheckReading(logBytes, history);

  TLines updateList;
  if (marker != std::string_view::npos) {
    const std::string_view listBytes = input.substr(marker + kListMarker.size());
    updateList = SplitTextLines(listBytes);
    CheckReading(listBytes, updateList);
    // The plan lists full paths of files in the public folder: never an empty or a stamp line.
    std::erase_if(updateList, [](const std::string& line) { return line.empty() || IsStamp(line); });
  }
  CheckMerge(history, updateList);
  return 0;
}
