// The diagnostic log of an unattended run: one UTF-8 line per step, each with the local time.
#include "base/diagnostic_log.h"

#include <windows.h>

#include <cstdio>

#include "base/errors.h"
#include "base/handles.h"
#include "base/utf_text.h"

namespace {

// The open log, kept for the whole run; other processes of the same run (the uninstaller's
// temporary copy) append to the same file, so it is shared for reading and writing.
TFileHandle& LogFile() {
  static TFileHandle file;
  return file;
}

std::string TimePrefix() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u  ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond, now.wMilliseconds);
  return text;
}

}  // namespace

bool OpenDiagnosticLog(const std::wstring& path) {
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end, even when another
  // process of the run has written in between.
  LogFile().Reset(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  return LogFile().Valid();
}

void CloseDiagnosticLog() { LogFile().Reset(); }

bool DiagnosticLogOn() { return LogFile().Valid(); }

void DiagnosticLine(std::string_view text) {
  if (!LogFile().Valid()) return;
  const DWORD lastError = GetLastError();  // a caller may log between a failure and its report
  std::string line = TimePrefix();
  line.append(text);
  // A line is a line: breaks inside a text (a message, a path) would start false ones.
  for (char& ch : line) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  line += "\r\n";
  DWORD written = 0;
  WriteFile(LogFile().Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);  // not checked
  SetLastError(lastError);
}

std::string WindowsErrorText(std::uint32_t error) {
  std::string text = "error " + std::to_string(error);
  wchar_t* message = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length != 0 && message != nullptr) {
    std::wstring wide(message, length);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) wide.pop_back();
    text += ": " + WideToUtf8(wide);
  }
  if (message != nullptr) LocalFree(message);
  return text;
}

std::string FileErrorText(const std::wstring& path, const ETextFileError& error) {
  std::string text = WideToUtf8(path) + ": " + error.what();
  if (error.WindowsError() != 0) text += ", " + WindowsErrorText(error.WindowsError());
  return text;
}
