// The update log: the history of the files written into the public data folder.
#include "install/update_log.h"

#include <windows.h>

#include "base/diagnostic_log.h"
#include "base/errors.h"
#include "base/utf_text.h"
#include "install/data_folders.h"
#include "install/install_log.h"
#include "install/stamp_files.h"
#include "system/path_helpers.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsStampLine(const std::string& line) { return !line.empty() && line.front() == kStampMark; }

// The lines of `lines` that the predicate keeps, in their order.
template <typename TKeep>
TStringList Filtered(const TStringList& lines, TKeep keep) {
  TStringList kept;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    if (keep(i)) kept.Add(lines[i]);
  }
  return kept;
}

// Tidies the history read from disk before this installation's entry is appended:
// 1. empty lines, and the older lines of files this installation wrote again, go (the files are
//    listed once, under the stamp of the installation that wrote them last);
// 2. of each run of consecutive stamp lines, whose installations have no files left, only the
//    first stays;
// 3. a stamp line at the very end goes: the new stamp line follows.
void TidyHistory(TStringList& history, const TStringList& updateList) {
  history = Filtered(
      history, [&](std::size_t i) { return !history[i].empty() && !updateList.IndexOf(history[i], CompareLogLines); });
  // A line leaves when the line before it is a stamp line as well. Every decision looks at the
  // lines as they were before this step, so a run keeps its first line.
  history = Filtered(history,
                     [&](std::size_t i) { return i == 0 || !IsStampLine(history[i]) || !IsStampLine(history[i - 1]); });
  if (!history.Empty() && IsStampLine(history[history.Count() - 1])) history.Delete(history.Count() - 1);
}

}  // namespace

std::string StampLine(TDateTime installStamp) {
  std::string line(1, kStampMark);
  for (const char byte : StampBytes(installStamp)) {
    const auto bits = static_cast<unsigned char>(byte);
    line.push_back(kHexDigits[bits >> 4]);
    line.push_back(kHexDigits[bits & 0x0F]);
  }
  return line;
}

// The membership test is a plain walk through the list with the line comparison: the list holds
// the few dozen public files of one installation, and the walk gives the same answer as the
// comparison itself even where the locale's ordering is not strictly consistent.
void WriteUpdateLog(TStringList& updateList, TDateTime installStamp, TInstallLog& log) {
  // 1. Nothing written into the public folder: Update.log is neither read nor made.
  if (updateList.Empty()) {
    DiagnosticLine("Update.log left as it is: no file written into the public data folder");
    return;
  }

  // 2. The list stays sorted for the caller as well.
  updateList.Sort(CompareLogLines);

  // 3. The data root is made (and logged) if it is missing.
  // Only a normal installation keeps an update log; its data root does not depend on the destination.
  const std::wstring path = CombinePath(GetDataFolder(kDataRoot, TInstallKind::kNormal, {}, log), kUpdateLogName);

  // A failure in steps 4 to 6 is named in the diagnostic log on its way to the caller.
  try {
    // 4. The history so far, without what this installation wrote again. A read error leaves
    //    the file as it was and reaches the caller.
    TStringList lines;
    if (FileExists(path)) {
      lines.LoadFromFile(path);
      TidyHistory(lines, updateList);
    }

    // 5. This installation's entry: its stamp line and its files.
    lines.Add(StampLine(installStamp));
    for (const std::string& line : updateList.Lines()) lines.Add(line);

    // 6. Written anew; a failure reaches the caller.
    lines.SaveToFile(path);
  } catch (const ETextFileError& error) {
    DiagnosticLine("Update.log not written: " + FileErrorText(path, error));
    throw;
  }
  DiagnosticLine("Update.log written: " + WideToUtf8(path));
}
