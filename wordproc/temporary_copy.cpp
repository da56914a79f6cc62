// The uninstaller's temporary copy: Windows does not let a running program's file go, so the
// installed program hands the removal to a copy of itself in the temporary folder and waits.
#include "wordproc/temporary_copy.h"

#include <windows.h>

#include "system/path_helpers.h"
#include "toolkit/diagnostic_log.h"
#include "toolkit/handles.h"
#include "toolkit/utf_text.h"

namespace {

constexpr char kCopyName[] = "cwp-uninstall.exe";
// How long the copy waits for the installed program to end after the report, and for Windows to
// let its file go after that.
constexpr DWORD kEndWaitMs = 60000;
constexpr int kRemovalAttempts = 50;
constexpr DWORD kRemovalPauseMs = 100;

void LogFailure(const std::string& what, DWORD error) { DiagnosticLine(what + ": " + WindowsErrorText(error)); }

// A new folder of the temporary folder, ending in a backslash; empty when none could be made.
std::wstring MakeCopyFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) return {};
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(temp, length) + L"Corvelle-uninstall-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L"\\";
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  LogFailure("No folder for the temporary copy in " + WideToUtf8(std::wstring(temp, length)), GetLastError());
  return {};
}

// Starts the copy with the two handles it inherits; the copy's process, or an invalid owner.
TFileHandle StartCopy(const std::wstring& copy, const std::wstring& self, const TUninstallSwitches& switches,
                      HANDLE pipeWrite, HANDLE ownProcess) {
  std::wstring commandLine =
      TemporaryCopyCommandLine(copy, self, switches, reinterpret_cast<std::uintptr_t>(pipeWrite),
                               reinterpret_cast<std::uintptr_t>(ownProcess));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    LogFailure("The temporary copy did not start", GetLastError());
    return TFileHandle();
  }
  CloseHandle(process.hThread);
  DiagnosticLine("Removal handed to the temporary copy " + WideToUtf8(copy));
  return TFileHandle(process.hProcess);
}

// Reads the copy's one-byte report; nothing when the copy ended without one.
std::optional<std::int32_t> ReadOutcome(HANDLE pipeRead) {
  unsigned char code = 0;
  DWORD read = 0;
  if (!ReadFile(pipeRead, &code, 1, &read, nullptr) || read != 1) return std::nullopt;
  return code;
}

}  // namespace

std::optional<std::int32_t> RunTemporaryCopy(const std::wstring& self, const TUninstallSwitches& switches) {
  // 1. The copy, in a folder of its own.
  const std::wstring folder = MakeCopyFolder();
  if (folder.empty()) return std::nullopt;
  const std::wstring copy = CombinePath(folder, kCopyName);
  if (!CopyFileW(self.c_str(), copy.c_str(), TRUE)) {
    LogFailure("The program could not be copied to " + WideToUtf8(copy), GetLastError());
    RemoveDirectoryW(folder.c_str());
    return std::nullopt;
  }

  // 2. The handles the copy inherits: the writing end of the outcome pipe, and this process,
  //    which the copy waits for before it removes the installed program.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE pipeRead = nullptr;
  HANDLE pipeWrite = nullptr;
  HANDLE ownProcess = nullptr;
  if (!CreatePipe(&pipeRead, &pipeWrite, &inherited, 0)) {
    LogFailure("No pipe for the temporary copy", GetLastError());
    return std::nullopt;
  }
  const TFileHandle readEnd(pipeRead);
  TFileHandle writeEnd(pipeWrite);
  SetHandleInformation(pipeRead, HANDLE_FLAG_INHERIT, 0);
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &ownProcess, SYNCHRONIZE, TRUE,
                       0)) {
    LogFailure("No process handle for the temporary copy", GetLastError());
    return std::nullopt;
  }
  const TFileHandle processForCopy(ownProcess);

  // 3. The copy runs; once started, only it holds the writing end, so the read below ends with
  //    its report or with its end.
  const TFileHandle copyProcess = StartCopy(copy, self, switches, pipeWrite, ownProcess);
  if (!copyProcess.Valid()) {
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
    return std::nullopt;
  }
  writeEnd.Reset();
  const std::optional<std::int32_t> outcome = ReadOutcome(readEnd.Get());
  if (outcome) return outcome;
  DWORD copyExit = 0;
  WaitForSingleObject(copyProcess.Get(), kEndWaitMs);
  GetExitCodeProcess(copyProcess.Get(), &copyExit);
  DiagnosticLine("The temporary copy ended without a report (its exit code " + std::to_string(copyExit) + ")");
  return 2;
}

void HandOutcomeBack(const TUninstallSwitches& switches, std::int32_t exitCode) {
  if (switches.OutcomePipe == 0) return;
  const TFileHandle pipe(reinterpret_cast<HANDLE>(switches.OutcomePipe));
  const TFileHandle starter(reinterpret_cast<HANDLE>(switches.StartingProcess));
  const auto code = static_cast<unsigned char>(exitCode);
  DWORD written = 0;
  if (!WriteFile(pipe.Get(), &code, 1, &written, nullptr)) LogFailure("The outcome was not handed back", GetLastError());
  if (starter.Valid() && WaitForSingleObject(starter.Get(), kEndWaitMs) != WAIT_OBJECT_0) {
    DiagnosticLine("The installed program did not end in time");
  }
}

void RemoveEndedProgram(const std::wstring& program, const std::vector<std::wstring>& folders) {
  DWORD error = ERROR_SUCCESS;
  for (int attempt = 0; attempt < kRemovalAttempts; ++attempt) {
    if (DeleteFileW(program.c_str())) {
      error = ERROR_SUCCESS;
      break;
    }
    error = GetLastError();
    // Windows may hold a program's file a moment after its process has ended.
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    Sleep(kRemovalPauseMs);
  }
  if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND) {
    DiagnosticLine("Removed: " + WideToUtf8(program));
  } else {
    LogFailure("Not removed: " + WideToUtf8(program), error);
  }
  for (const std::wstring& folder : folders) {
    if (RemoveDirectoryW(folder.c_str())) {
      DiagnosticLine("Removed: " + WideToUtf8(folder));
    } else if (GetLastError() == ERROR_DIR_NOT_EMPTY) {
      DiagnosticLine("Kept, not empty: " + WideToUtf8(folder));
    }
  }
}

void ScheduleOwnRemoval() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return;
  const std::wstring self(path, length);
  const std::wstring folder = ExcludeBackslash(FolderPart(self));
  // The file first: at the restart its folder is empty by the time it is removed.
  for (const std::wstring& target : {self, folder}) {
    if (MoveFileExW(target.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
      DiagnosticLine("Removed at the next restart: " + WideToUtf8(target));
    } else {
      LogFailure("Not scheduled for removal: " + WideToUtf8(target), GetLastError());
    }
  }
}
