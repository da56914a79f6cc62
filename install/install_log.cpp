// The installation log: the folders the setup created and the files it wrote, kept in
// Install.log of the destination folder across installations.
#include "install/install_log.h"

#include <windows.h>

#include <cassert>
#include <optional>

#include "base/diagnostic_log.h"
#include "base/errors.h"
#include "base/utf_text.h"
#include "system/path_helpers.h"

namespace {

// Ignore case, and sort hyphens and apostrophes as ordinary characters (string sort).
constexpr DWORD kLogCompareFlags = NORM_IGNORECASE | SORT_STRINGSORT;

}  // namespace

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

void LogLine(TInstallLog& log, std::string_view line) {
  if (log.Suppression != 0) return;
  std::string text(line);
  if (log.Lines.IndexOf(text, CompareLogLines)) return;
  log.Lines.Add(std::move(text));
}

// The diagnostic log names every folder made here, also those of files the installation log
// leaves out; a file is named there by the code that wrote it, which knows what it is.
void LogMade(TInstallLog& log, TMadeKind kind, const std::wstring& path) {
  LogLine(log, std::string(kind == TMadeKind::kFolder ? kMadeDirMark : kFileCopyMark) + WideToUtf8(path));
  if (kind == TMadeKind::kFolder) DiagnosticLine("Folder made: " + WideToUtf8(path));
}

TMadeCallback LogMadeInto(TInstallLog& log) {
  return [&log](TMadeKind kind, const std::wstring& path) { LogMade(log, kind, path); };
}

void SuppressLog(TInstallLog& log) { ++log.Suppression; }

void ResumeLog(TInstallLog& log) { --log.Suppression; }

TInstallLog OpenInstallLog(const std::wstring& path) {
  TInstallLog log;
  log.Path = path;
  if (path.empty() || !FileExists(path)) return log;
  try {
    log.Lines.LoadFromFile(path);
  } catch (const ETextFileError& error) {
    // Deliberately not reported: the log then holds only this installation's lines, and the
    // file is replaced by them at the end. Only the diagnostic log says so.
    DiagnosticLine("Install.log of the earlier installation not read: " + FileErrorText(path, error));
  }
  return log;
}

void SaveInstallLog(const TInstallLog& log) {
  assert(!log.Path.empty() && "a portable copy's installation log is never written");
  try {
    log.Lines.SaveToFile(log.Path);
  } catch (const ETextFileError& error) {
    DiagnosticLine("Install.log not written: " + FileErrorText(log.Path, error));
    throw;
  }
  DiagnosticLine("Install.log written: " + WideToUtf8(log.Path));
}
