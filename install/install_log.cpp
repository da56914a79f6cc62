// The installation log: the folders the setup created and the files it wrote, kept in
// Install.log of the destination folder across installations.
#include "install/install_log.h"

#include <windows.h>

#include <cassert>
#include <optional>

#include "system/path_helpers.h"
#include "base/diagnostic_log.h"
#include "base/errors.h"
#include "base/utf_text.h"

TStringList* InstallLog = nullptr;
std::wstring InstallLogPath;

namespace {

// Ignore case, and sort hyphens and apostrophes as ordinary characters (string sort).
constexpr DWORD kLogCompareFlags = NORM_IGNORECASE | SORT_STRINGSORT;

// Lines are recorded only while this is 0.
std::int32_t LogSuppression = 0;

}  // namespace

std::optional<std::wstring> DecodeLogLine(std::string_view line) {
  std::wstring wide = Utf8ToWide(line);
  if (WideToUtf8(wide) != line) return std::nullopt;
  return wide;
}

// Lines are compared as the text they spell, so "Café" and "CAFÉ" are the same path: read as
// the 8-bit code page, the two bytes of an accented letter would become two symbols that no
// case folding makes equal, and the log would keep both spellings. A line that does not decode
// without loss (an old log edited by hand) is compared byte by byte in the 8-bit code page.
int CompareLogLines(const std::string& a, const std::string& b) {
  const std::optional<std::wstring> wideA = DecodeLogLine(a);
  const std::optional<std::wstring> wideB = DecodeLogLine(b);
  if (wideA && wideB) {
    return CompareStringW(LOCALE_USER_DEFAULT, kLogCompareFlags, wideA->data(), static_cast<int>(wideA->size()),
                          wideB->data(), static_cast<int>(wideB->size())) -
           CSTR_EQUAL;
  }
  return CompareStringA(LOCALE_USER_DEFAULT, kLogCompareFlags, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) -
         CSTR_EQUAL;
}

void LogLine(std::string_view line) {
  if (LogSuppression != 0) return;
  assert(InstallLog != nullptr && "a line logged before the installation log was opened");
  if (InstallLog == nullptr) return;
  std::string text(line);
  if (InstallLog->IndexOf(text, CompareLogLines)) return;
  InstallLog->Add(std::move(text));
}

// The diagnostic log names every folder made here, also those of files the installation log
// leaves out; a file is named there by the code that wrote it, which knows what it is.
void LogMade(TMadeKind kind, const std::wstring& path) {
  LogLine(std::string(kind == TMadeKind::kFolder ? kMadeDirMark : kFileCopyMark) + WideToUtf8(path));
  if (kind == TMadeKind::kFolder) DiagnosticLine("Folder made: " + WideToUtf8(path));
}

void SuppressLog() { ++LogSuppression; }

void ResumeLog() { --LogSuppression; }

std::int32_t LogSuppressionCount() { return LogSuppression; }

// The list lives until the process ends; opening it again replaces the earlier one.
void OpenInstallLog(const std::wstring& path) {
  delete InstallLog;
  InstallLog = new TStringList;
  if (path.empty()) return;

  InstallLogPath = path;
  if (!FileExists(InstallLogPath)) return;
  try {
    InstallLog->LoadFromFile(InstallLogPath);
  } catch (const ETextFileError& error) {
    // Deliberately not reported: the log then holds only this installation's lines, and the
    // file is replaced by them at the end. Only the diagnostic log says so.
    DiagnosticLine("Install.log of the earlier installation not read: " + FileErrorText(InstallLogPath, error));
  }
}

void SaveInstallLog() {
  assert(InstallLog != nullptr && "the installation log is saved only after it was opened");
  if (InstallLog == nullptr) return;
  try {
    InstallLog->SaveToFile(InstallLogPath);
  } catch (const ETextFileError& error) {
    DiagnosticLine("Install.log not written: " + FileErrorText(InstallLogPath, error));
    throw;
  }
  DiagnosticLine("Install.log written: " + WideToUtf8(InstallLogPath));
}
