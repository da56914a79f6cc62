// The history of Update.log: what a new installation keeps of the older entries.
#include "install/update_history.h"

#include <algorithm>
#include <cstddef>

#include "install/log_lines.h"

namespace {

bool IsStampLine(const std::string& line) { return !line.empty() && line.front() == kStampMark; }

// The membership test is a plain walk through the list with the line comparison: the list holds
// the few dozen public files of one installation, and the walk gives the same answer as the
// comparison itself even where the locale's ordering is not strictly consistent.
bool IsListed(const std::string& line, const std::vector<std::string>& list, TLineCompare compare) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& listed) { return compare(listed, line) == 0; });
}

}  // namespace

std::vector<std::string> MergeUpdateHistory(std::vector<std::string> history,
                                            const std::vector<std::string>& updateList, const std::string& stampLine,
                                            TLineCompare compare) {
  // 1. Empty lines and the files written again.
  std::erase_if(history, [&](const std::string& line) { return line.empty() || IsListed(line, updateList, compare); });

  // 2. A stamp line leaves when the line before it is a stamp line as well. Every decision looks
  //    at the lines as they were before this step, so a run keeps its first line.
  std::vector<std::string> tidied;
  tidied.reserve(history.size() + updateList.size() + 1);
  for (std::size_t i = 0; i < history.size(); ++i) {
    if (i > 0 && IsStampLine(history[i]) && IsStampLine(history[i - 1])) continue;
    tidied.push_back(history[i]);
  }

  // 3. No stamp line at the end, then this installation's entry.
  if (!tidied.empty() && IsStampLine(tidied.back())) tidied.pop_back();
  tidied.push_back(stampLine);
  tidied.insert(tidied.end(), updateList.begin(), updateList.end());
  return tidied;
}
