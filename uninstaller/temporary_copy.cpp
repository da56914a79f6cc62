// The uninstaller's temporary copy: Windows does not let a running program's file go, so the
// installed program hands the removal to a copy of itself in a private temporary folder and waits.
#include "uninstaller/temporary_copy.h"

#include <windows.h>

#include "base/diagnostic_log.h"
#include "base/handles.h"
#include "base/utf_text.h"
#include "base/whole_file.h"
#include "system/elevation.h"
#include "system/path_helpers.h"
#include "system/private_folder.h"
#include "uninstaller/uninstall_report.h"

namespace {

constexpr char kCopyName[] = "cwp-uninstall.exe";
// How long the copy waits for the installed program to end after the report, and for Windows to
// let its file go after that.
constexpr DWORD kEndWaitMs = 60000;
constexpr int kRemovalAttempts = 50;
constexpr DWORD kRemovalPauseMs = 100;
// Far beyond any build of the word processor: a larger file is not this program.
constexpr std::uint64_t kLargestProgram = 512ull * 1024 * 1024;

void LogFailure(const std::string& what, DWORD error) { DiagnosticLine(what + ": " + WindowsErrorText(error)); }

// A new private folder for the copy: when this program runs with administrator rights, one
// that only administrators and SYSTEM may enter, in a parent folder that only they may write
// (or at least not change what others made there); otherwise one that only this user may
// enter, in the user's temporary folder. No folder when none can be made that way: a weaker
// one would let another program plant a DLL beside the copy, or change the copy itself.
TPrivateFolder MakeCopyFolder() {
  const TFolderOwners owners = IsProcessElevated() ? TFolderOwners::kAdministrators : TFolderOwners::kCurrentUser;
  const std::wstring name = L"Corvelle-uninstall-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  const std::vector<std::wstring> parents = PrivateTemporaryParents(owners);
  if (parents.empty()) LogFailure("No temporary folder for the temporary copy", GetLastError());
  for (const std::wstring& parent : parents) {
    TPrivateFolder folder = MakePrivateFolder(parent, name, owners);
    if (folder.Made()) {
      DiagnosticLine(
          "Folder of the temporary copy: " + WideToUtf8(folder.Path) +
          (owners == TFolderOwners::kAdministrators ? " (administrators and SYSTEM only)" : " (this user only)"));
      return folder;
    }
    LogFailure("No private folder for the temporary copy in " + WideToUtf8(parent), folder.Error);
  }
  return {};
}

// Writes the installed program `self` to `copy`, a file that must not exist yet, and returns a
// handle that holds it unchanged: no one may write, rename or remove it until the handle is
// closed. Windows maps no program whose file is open for writing, so the copy cannot stay open
// for writing until it starts: it is written through a handle that shares nothing, closed,
// reopened at once sharing reading only, and read back; a change made in between shows there.
// An invalid handle when any step fails (logged); a file written by then is removed.
TFileHandle WriteHeldCopy(const std::wstring& self, const std::wstring& copy) {
  // 1. The bytes of the installed program, read while nobody may write to it.
  std::string bytes;
  if (const std::optional<std::uint32_t> error =
          ReadWholeFile(self, FILE_SHARE_READ | FILE_SHARE_DELETE, kLargestProgram, bytes)) {
    LogFailure("The program could not be read: " + WideToUtf8(self), *error);
    return TFileHandle();
  }

  // 2. A new file, never one that was there: CREATE_NEW fails on any existing name.
  TFileHandle writer(CreateFileW(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!writer.Valid()) {
    LogFailure("The program could not be copied to " + WideToUtf8(copy), GetLastError());
    return TFileHandle();
  }
  DWORD written = 0;
  DWORD writeError = ERROR_SUCCESS;
  if (!WriteFile(writer.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
    writeError = GetLastError();
  } else if (written != bytes.size()) {
    writeError = ERROR_WRITE_FAULT;
  }
  writer.Reset();
  if (writeError != ERROR_SUCCESS) {
    LogFailure("The program could not be copied to " + WideToUtf8(copy), writeError);
    DeleteFileW(copy.c_str());
    return TFileHandle();
  }

  // 3. Held from now until the copy has started, and compared with what was written.
  TFileHandle held(
      CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string readBack;
  std::optional<std::uint32_t> readError;
  if (!held.Valid()) {
    readError = GetLastError();
  } else {
    readError = ReadWholeFile(held.Get(), kLargestProgram, readBack);
  }
  if (readError) {
    LogFailure("The temporary copy could not be held: " + WideToUtf8(copy), *readError);
    held.Reset();
    DeleteFileW(copy.c_str());
    return TFileHandle();
  }
  if (readBack != bytes) {
    DiagnosticLine("The temporary copy changed before it could be held: " + WideToUtf8(copy));
    held.Reset();
    DeleteFileW(copy.c_str());
    return TFileHandle();
  }
  return held;
}

// Starts the copy with the two handles it inherits; the copy's process, or an invalid owner.
TProcessHandle StartCopy(const std::wstring& copy, const std::wstring& self, const TUninstallSwitches& switches,
                         HANDLE pipeWrite, HANDLE ownProcess) {
  std::wstring commandLine = TemporaryCopyCommandLine(copy, self, switches, reinterpret_cast<std::uintptr_t>(pipeWrite),
                                                      reinterpret_cast<std::uintptr_t>(ownProcess));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    LogFailure("The temporary copy did not start", GetLastError());
    return TProcessHandle();
  }
  const TThreadHandle thread(process.hThread);
  DiagnosticLine("Removal handed to the temporary copy " + WideToUtf8(copy));
  return TProcessHandle(process.hProcess);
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
  // 1. The copy, in a private folder of its own, both held until the copy has started: the
  //    folder cannot be renamed away, the copy cannot be changed.
  TPrivateFolder folder = MakeCopyFolder();
  if (!folder.Made()) return std::nullopt;
  const std::wstring copy = CombinePath(folder.Path, kCopyName);
  TFileHandle heldCopy = WriteHeldCopy(self, copy);
  // Removes what was made when the copy does not run; the held folder cannot go while held.
  const auto discard = [&] {
    if (heldCopy.Valid()) {
      heldCopy.Reset();
      DeleteFileW(copy.c_str());
    }
    folder.Handle.Reset();
    RemoveDirectoryW(folder.Path.c_str());
  };
  if (!heldCopy.Valid()) {
    discard();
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
    discard();
    return std::nullopt;
  }
  const TPipeHandle readEnd(pipeRead);
  TPipeHandle writeEnd(pipeWrite);
  SetHandleInformation(pipeRead, HANDLE_FLAG_INHERIT, 0);
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &ownProcess, SYNCHRONIZE, TRUE,
                       0)) {
    LogFailure("No process handle for the temporary copy", GetLastError());
    discard();
    return std::nullopt;
  }
  const TProcessHandle processForCopy(ownProcess);

  // 3. The copy runs; once started, only it holds the writing end, so the read below ends with
  //    its report or with its end.
  const TProcessHandle copyProcess = StartCopy(copy, self, switches, pipeWrite, ownProcess);
  if (!copyProcess.Valid()) {
    discard();
    return std::nullopt;
  }
  // Windows has mapped the copy: from now on its file cannot be changed while it runs.
  heldCopy.Reset();
  folder.Handle.Reset();
  writeEnd.Reset();
  const std::optional<std::int32_t> outcome = ReadOutcome(readEnd.Get());
  if (outcome) return outcome;
  DWORD copyExit = 0;
  WaitForSingleObject(copyProcess.Get(), kEndWaitMs);
  GetExitCodeProcess(copyProcess.Get(), &copyExit);
  DiagnosticLine("The temporary copy ended without a report (its exit code " + std::to_string(copyExit) + ")");
  // Whatever the copy did, nobody can tell what is left: the run counts as incomplete.
  return kUninstallIncomplete;
}

void HandOutcomeBack(const TUninstallSwitches& switches, std::int32_t exitCode) {
  if (switches.OutcomePipe == 0) return;
  const TPipeHandle pipe(reinterpret_cast<HANDLE>(switches.OutcomePipe));
  const TProcessHandle starter(reinterpret_cast<HANDLE>(switches.StartingProcess));
  const auto code = static_cast<unsigned char>(exitCode);
  DWORD written = 0;
  if (!WriteFile(pipe.Get(), &code, 1, &written, nullptr))
    LogFailure("The outcome was not handed back", GetLastError());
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
