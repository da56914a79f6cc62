// Writing the planned files straight from the payload in memory, with their dates and log lines.
#include "install/file_extraction.h"

#include <windows.h>

#include <cassert>
#include <string>

#include "app/setup_state.h"
#include "install/install_log.h"
#include "system/path_helpers.h"
#include "texts/message_box.h"
#include "texts/ui_texts.h"
#include "toolkit/date_time.h"
#include "toolkit/file_handle.h"
#include "toolkit/utf_text.h"

namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2099;

// Days from 30 December 1899 to a day before 1 January 1980 and to a day after 31 December
// 2099. Values outside them are no DOS time, and splitting them is left out: a damaged time
// stamp may be far outside any calendar.
constexpr TDateTime kWellBeforeDosTimes = 29220;
constexpr TDateTime kWellAfterDosTimes = 73052;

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

// Gives the open file the time stamp as its last-write time; creation and last-access times stay.
// Nothing is checked: a stamp DOS cannot hold, or a conversion Windows refuses, leaves the file
// with the time it was written.
void SetLastWriteTime(HANDLE file, TDateTime time) {
  const unsigned long dos = DosDateTime(time);
  if (dos == 0) return;
  FILETIME local;
  FILETIME universal;
  if (!DosDateTimeToFileTime(HIWORD(dos), LOWORD(dos), &local)) return;
  if (!LocalFileTimeToFileTime(&local, &universal)) return;
  SetFileTime(file, nullptr, nullptr, &universal);
}

// One attempt at writing the record to `target`; false when the file cannot be created or
// written completely. The file is closed on return either way.
bool WriteRecord(const TAttachedFile& source, const std::wstring& target) {
  // Not checked: a folder that cannot be made shows up as a file that cannot be created.
  ForceDirs(FolderPart(target));
  const TFileHandle file(
      CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;

  assert(source.Size >= 0 && "the catalogue holds no record of negative size");
  const auto size = static_cast<DWORD>(source.Size);
  DWORD written = 0;
  // A write that stops short (a full disk) fails too: the file would lack its end. What was
  // written stays until a retry truncates it.
  if (!WriteFile(file.Get(), source.Data, size, &written, nullptr) || written != size) return false;

  SetLastWriteTime(file.Get(), source.Time);
  LogLine("File Copy: " + WideToUtf8(target));
  return true;
}

}  // namespace

unsigned long DosDateTime(TDateTime time) {
  // Written so that a value that is not a number fails the test too.
  if (!(time > kWellBeforeDosTimes && time < kWellAfterDosTimes)) return 0;
  const TDateTimeParts parts = DecodeDateTime(time);
  if (parts.Year < kFirstDosYear || parts.Year > kLastDosYear) return 0;
  const auto timeWord = static_cast<unsigned long>(parts.Second / 2 + parts.Minute * 32 + parts.Hour * 2048);
  const auto dateWord = static_cast<unsigned long>(parts.Day + parts.Month * 32 + (parts.Year - kFirstDosYear) * 512);
  return dateWord << 16 | timeWord;
}

bool InstallFile(const TAttachedFile& source, const std::wstring& target) {
  for (;;) {
    if (WriteRecord(source, target)) return true;
    if (Silent) {
      ExitCode = kExitFileNotWritten;
      return false;
    }
    const std::string text = FormatText(MsgCannotCreateFile[CurrentLanguage], {WideToUtf8(target)});
    const std::int32_t answer = ShowMessageBox(text, mkError, {mbAbort, mbRetry, mbIgnore});
    // A box that Windows could not show answers neither Retry nor Ignore: asking again would
    // loop for ever without a word to the user, so the installation stops as on Abort.
    if (answer == kResultAbort || answer == kResultOK) return false;
    // The user accepts the file as missing or incomplete; no "File Copy: " line is recorded.
    if (answer == kResultIgnore) return true;
    // Retry: the user may have freed the file meanwhile.
  }
}

bool RunPlan(TAttachedFiles& files) {
  for (const TFileToInstall& item : files.Plan) {
    assert(item.Source != nullptr);
    // Folders made for an unlogged file are not logged either.
    const TLogSilence silence(!item.Logged);
    if (!InstallFile(*item.Source, item.Target)) return false;
  }
  return true;
}
