// The update log: the history of the files written into the public data folder.
#include "install/update_log.h"

#include <windows.h>

#include "base/diagnostic_log.h"
#include "base/errors.h"
#include "base/utf_text.h"
#include "install/data_folders.h"
#include "install/install_log.h"
#include "install/stamp_files.h"
#include "install/update_history.h"
#include "system/path_helpers.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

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

void WriteUpdateLog(TStringList& updateList, TDateTime installStamp, TInstallScope scope, TInstallLog& log) {
  // 1. Nothing written into the public folder: Update.log is neither read nor made.
  if (updateList.Empty()) {
    DiagnosticLine("Update.log left as it is: no file written into the public data folder");
    return;
  }

  // 2. The list stays sorted for the caller as well.
  updateList.Sort(CompareLogLines);

  // 3. The data root is made (and logged) if it is missing.
  // Only a normal installation keeps an update log; its data root does not depend on the destination.
  const std::wstring path =
      CombinePath(GetDataFolder(kDataRoot, TInstallKind::kNormal, scope, {}, log), kUpdateLogName);

  // A failure in steps 4 to 6 is named in the diagnostic log on its way to the caller.
  try {
    // 4. The history so far. A read error leaves the file as it was and reaches the caller.
    TStringList history;
    if (FileExists(path)) history.LoadFromFile(path);

    // 5. The history without what this installation wrote again, then this installation's
    //    entry: its stamp line and its files.
    const TStringList lines(
        MergeUpdateHistory(history.Lines(), updateList.Lines(), StampLine(installStamp), CompareLogLines));

    // 6. Written anew; a failure reaches the caller.
    lines.SaveToFile(path);
  } catch (const ETextFileError& error) {
    DiagnosticLine("Update.log not written: " + FileErrorText(path, error));
    throw;
  }
  DiagnosticLine("Update.log written: " + WideToUtf8(path));
}
