// Writing the planned files straight from the payload in memory, with their dates and log lines.
#include "install/file_extraction.h"

#include <windows.h>

#include <cassert>
#include <string>

#include "install/install_log.h"
#include "install/installation.h"
#include "system/file_dates.h"
#include "system/path_helpers.h"
#include "texts/message_box.h"
#include "texts/ui_texts.h"
#include "toolkit/handles.h"
#include "toolkit/utf_text.h"

namespace {

// Keeps the installation log quiet for its lifetime when `active`.
class TLogSilence {
 public:
  explicit TLogSilence(bool active) : active_(active) {
    if (active_) SuppressLog();
  }
  TLogSilence(const TLogSilence&) = delete;
  TLogSilence& operator=(const TLogSilence&) = delete;
  ~TLogSilence() {
    if (active_) ResumeLog();
  }

 private:
  bool active_;
};

// One attempt at writing the record to `target`; false when the file cannot be created or
// written completely. The file is closed on return either way.
bool WriteRecord(const TAttachedFile& source, const std::wstring& target) {
  // Not checked: a folder that cannot be made shows up as a file that cannot be created.
  ForceDirs(FolderPart(target), LogMade);
  const TFileHandle file(
      CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;

  assert(source.Size >= 0 && "the catalogue holds no record of negative size");
  const auto size = static_cast<DWORD>(source.Size);
  DWORD written = 0;
  // A write that stops short (a full disk) fails too: the file would lack its end. What was
  // written stays until a retry truncates it.
  if (!WriteFile(file.Get(), source.Data, size, &written, nullptr) || written != size) return false;

  SetFileDate(file.Get(), source.Time);
  LogMade(TMadeKind::kFile, target);
  return true;
}

}  // namespace

bool InstallFile(const TAttachedFile& source, const std::wstring& target) {
  for (;;) {
    if (WriteRecord(source, target)) return true;
    if (Silent) {
      ExitCode = kExitFileNotWritten;
      return false;
    }
    const std::string text = FormatText(MsgCannotCreateFile[CurrentLanguage], {WideToUtf8(target)});
    const TMessageResult answer = ShowMessageBox(text, mkError, {mbAbort, mbRetry, mbIgnore});
    // A box that Windows could not show answers neither Retry nor Ignore: asking again would
    // loop for ever without a word to the user, so the installation stops as on Abort.
    if (answer == kResultAbort || answer == kResultOK) return false;
    // The user accepts the file as missing or incomplete; no "File Copy: " line is recorded.
    if (answer == kResultIgnore) return true;
    // Retry: the user may have freed the file meanwhile.
  }
}

bool RunPlan(const TInstallPlan& plan, const TPlanProgress& progress) {
  for (std::size_t index = 0; index < plan.Items.size(); ++index) {
    const TFileToInstall& item = plan.Items[index];
    assert(item.Source != nullptr);
    if (progress) progress(index, plan.Items.size(), item);
    // Folders made for an unlogged file are not logged either.
    const TLogSilence silence(!item.Logged);
    if (!InstallFile(*item.Source, item.Target)) return false;
  }
  return true;
}
