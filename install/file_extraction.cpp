// Writing the planned files straight from the payload in memory, with their dates and log lines.
#include "install/file_extraction.h"

#include <windows.h>

#include <cassert>
#include <optional>
#include <string>

#include "base/diagnostic_log.h"
#include "base/handles.h"
#include "base/utf_text.h"
#include "install/install_log.h"
#include "system/file_dates.h"
#include "system/path_helpers.h"
#include "texts/message_box.h"
#include "texts/ui_texts.h"

namespace {

// Keeps the installation log quiet for its lifetime when `active`.
class TLogSilence {
 public:
  TLogSilence(TInstallLog& log, bool active) : log_(log), active_(active) {
    if (active_) SuppressLog(log_);
  }
  TLogSilence(const TLogSilence&) = delete;
  TLogSilence& operator=(const TLogSilence&) = delete;
  ~TLogSilence() {
    if (active_) ResumeLog(log_);
  }

 private:
  TInstallLog& log_;
  bool active_;
};

// Why an attempt at writing a record failed, for the diagnostic log: what went wrong and the
// Windows error code of the call that failed, taken right after it.
struct TWriteFailure {
  std::string What;
  DWORD Error = ERROR_SUCCESS;

  // "the file cannot be created, error 5: Access is denied."; a write that stopped short
  // without a reason from Windows has no error code to show.
  std::string Text() const { return Error == ERROR_SUCCESS ? What : What + ", " + WindowsErrorText(Error); }
};

// One attempt at writing the record to `target`; nothing when it is written whole, else why
// not. The file is closed on return either way.
std::optional<TWriteFailure> WriteRecord(const TAttachedFile& source, const std::wstring& target, TInstallLog& log,
                                         TKnownFolders& known) {
  // Not checked: a folder that cannot be made shows up as a file that cannot be created.
  ForceDirs(FolderPart(target), LogMadeInto(log), known);
  const TFileHandle file(
      CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return TWriteFailure{"the file cannot be created", GetLastError()};

  assert(source.Size >= 0 && "the catalogue holds no record of negative size");
  const auto size = static_cast<DWORD>(source.Size);
  DWORD done = 0;
  // A write that stops short (a full disk) fails too: the file would lack its end. What was
  // written stays until a retry truncates it.
  if (!WriteFile(file.Get(), source.Data, size, &done, nullptr)) {
    return TWriteFailure{"the file cannot be written", GetLastError()};
  }
  if (done != size) {
    return TWriteFailure{"only " + std::to_string(done) + " of " + std::to_string(size) + " bytes were written"};
  }

  SetFileDate(file.Get(), source.Time);
  LogMade(log, TMadeKind::kFile, target);
  if (DiagnosticLogOn()) DiagnosticLine("Written: " + WideToUtf8(target));
  return std::nullopt;
}

// The diagnostic line of the user's answer to a file that cannot be written.
std::string AnswerLine(TMessageResult answer) {
  switch (answer) {
    case kResultRetry:
      return "The user chose Retry";
    case kResultIgnore:
      return "The user chose Ignore: the file stays missing or incomplete, the installation goes on";
    case kResultAbort:
      return "The user chose Abort: the installation stops";
    default:
      return "The question could not be shown: the installation stops as on Abort";
  }
}

// InstallFile, with the folders already found or made by the plan's earlier files.
bool InstallPlannedFile(const TAttachedFile& source, const std::wstring& target, TInstallLog& log,
                        TOnWriteFailure onFailure, TKnownFolders& known) {
  for (;;) {
    const std::optional<TWriteFailure> failure = WriteRecord(source, target, log, known);
    if (!failure) return true;
    known.Clear();
    DiagnosticLine("Not written: " + WideToUtf8(target) + ": " + failure->Text());
    if (onFailure == TOnWriteFailure::kStop) {
      DiagnosticLine("Silent run: the installation stops at this file");
      return false;
    }
    const std::string text = FormatText(MsgCannotCreateFile[CurrentLanguage], {WideToUtf8(target)});
    const TMessageResult answer = ShowMessageBox(text, mkError, {mbAbort, mbRetry, mbIgnore});
    DiagnosticLine(AnswerLine(answer));
    // A box that Windows could not show answers neither Retry nor Ignore: asking again would
    // loop for ever without a word to the user, so the installation stops as on Abort.
    if (answer == kResultAbort || answer == kResultOK) return false;
    // The user accepts the file as missing or incomplete; no "File Copy: " line is recorded.
    if (answer == kResultIgnore) return true;
    // Retry: the user may have freed the file meanwhile.
  }
}

}  // namespace

bool InstallFile(const TAttachedFile& source, const std::wstring& target, TInstallLog& log, TOnWriteFailure onFailure) {
  TKnownFolders known;
  return InstallPlannedFile(source, target, log, onFailure, known);
}

bool RunPlan(const TInstallPlan& plan, TInstallLog& log, TOnWriteFailure onFailure, const TPlanProgress& progress) {
  TKnownFolders known;
  for (std::size_t index = 0; index < plan.Items.size(); ++index) {
    const TFileToInstall& item = plan.Items[index];
    assert(item.Source != nullptr);
    if (progress) progress(index, plan.Items.size(), item);
    // Folders made for an unlogged file are not logged either.
    const TLogSilence silence(log, !item.Logged);
    if (!InstallPlannedFile(*item.Source, item.Target, log, onFailure, known)) return false;
  }
  return true;
}
