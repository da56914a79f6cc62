// The diagnostic log of an unattended run: one UTF-8 line per step, each with the local time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ETextFileError;

// Starts writing the run's diagnostic lines to `path`, appended to what the file already holds
// (a file an administrator names is never emptied). A file that cannot be opened leaves the log
// off: the run and its outcome never depend on it. Returns whether the log is on.
bool OpenDiagnosticLog(const std::wstring& path);

// Stops writing and closes the file; the log is off afterwards.
void CloseDiagnosticLog();

// True while a log file is open.
bool DiagnosticLogOn();

// Appends "YYYY-MM-DD HH:MM:SS.mmm  <text>" and CR LF; does nothing while the log is off. A
// write that fails is not reported: the log never changes the run.
void DiagnosticLine(std::string_view text);

// Windows' own description of an error code, in the user's language, on one line: "error 5:
// Access is denied." ("error 5" alone when Windows has no text for the code).
std::string WindowsErrorText(std::uint32_t error);

// "<path>: <the error's message>, error 5: Access is denied." for a text file that could not be
// read or written; without the Windows error when there was none.
std::string FileErrorText(const std::wstring& path, const ETextFileError& error);
