// The uninstaller of the Corvelle word processor, started as "cwp.exe -ui" from the Windows list of
// installed programs, or by an administrator as "cwp.exe -ui /S".
#include "uninstaller/uninstaller.h"

#include <windows.h>

#include <optional>

#include "base/diagnostic_log.h"
#include "base/utf_text.h"
#include "install/uninstall.h"
#include "system/path_helpers.h"
#include "system/running_program.h"
#include "texts/message_box.h"
#include "texts/product_version.h"
#include "texts/ui_texts.h"
#include "texts/uninstall_texts.h"
#include "uninstaller/temporary_copy.h"
#include "uninstaller/uninstall_report.h"
#include "uninstaller/uninstall_switches.h"

namespace {

// The full path of this program; empty when Windows does not give it.
std::wstring OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return path.substr(0, length);
    path.resize(path.size() * 2);
  }
}

void Tell(const TUninstallSwitches& switches, std::string_view text, TMessageKind kind) {
  if (!switches.Silent) ShowMessageBox(ProductName[CurrentLanguage], text, kind, {mbOK});
}

std::int32_t Finish(std::int32_t exitCode, std::string_view why) {
  DiagnosticLine("Exit code " + std::to_string(exitCode) + ": " + std::string(why));
  return exitCode;
}

// Why the removal ends with its exit code, for the diagnostic log.
std::string ExitReason(const TUninstallResult& result) {
  const std::string other = result.OtherInstallation.empty()
                                ? std::string()
                                : "; the uninstall entry names the installation in " +
                                      WideToUtf8(result.OtherInstallation) + ", whose shared files and settings stay";
  if (result.Scope == TUninstallScope::kRegistryOnly) {
    return "Install.log could not be read (" + WindowsErrorText(result.InstallLogError) +
           (other.empty() ? "): only the registry entries were removed, no file" : "): nothing removed" + other);
  }
  if (result.Scope == TUninstallScope::kPortableCopy) return "a portable copy: nothing removed";
  const std::size_t failed = result.Failed().size();
  const std::size_t skipped = result.SkippedLines();
  if (failed == 0 && skipped == 0) return "everything the installation wrote was removed" + other;
  return std::to_string(failed) + " item(s) could not be removed, " + std::to_string(skipped) +
         " log line(s) outside the installation's folders skipped" + other;
}

// The removal of the installation of `program`, run by the temporary copy, which leaves the
// program and the folders holding it for later (`leaveProgram`); they are returned in
// `leftToCaller`, which a plan made without Install.log leaves empty. When no copy could be
// started, the installed program runs it and tries its own file with the rest.
std::int32_t Remove(const TUninstallSwitches& switches, const std::wstring& program, bool leaveProgram,
                    std::vector<std::wstring>& leftToCaller) {
  const std::wstring destination = ExcludeBackslash(FolderPart(program));
  const TUninstallPlan plan = BuildUninstallPlan({destination, leaveProgram ? program : std::wstring()});
  const TUninstallResult result = RunUninstallPlan(plan);
  for (const TUninstallRecord& record : result.Records) {
    DiagnosticLine(UninstallRecordLine(record));
    if (record.Outcome == TRemovalOutcome::kLeftToCaller) leftToCaller.push_back(record.Item.Path);
  }
  if (result.UnlistedSkips != 0) {
    DiagnosticLine("Skipped, not listed: " + std::to_string(result.UnlistedSkips) + " more log line(s)");
  }
  const std::int32_t exitCode = UninstallExitCode(result);
  Tell(switches, UninstallMessage(result, destination), exitCode == kUninstallFinished ? mkInformation : mkError);
  return Finish(exitCode, ExitReason(result));
}

// The temporary copy: removes, hands the outcome back, then removes the installed program once it
// has ended, and leaves itself to the next restart.
std::int32_t RunAsTemporaryCopy(const TUninstallSwitches& switches) {
  std::vector<std::wstring> leftToCaller;
  const std::int32_t exitCode = Remove(switches, switches.From, true, leftToCaller);
  HandOutcomeBack(switches, exitCode);
  if (!leftToCaller.empty()) {
    // The program first, then its folders, deepest first as the plan ordered them.
    std::vector<std::wstring> folders;
    for (const std::wstring& path : leftToCaller) {
      if (path.ends_with(L'\\')) folders.push_back(path);
    }
    RemoveEndedProgram(switches.From, folders);
  }
  ScheduleOwnRemoval();
  return exitCode;
}

// The installed program: the checks and the question, then the removal from the temporary copy.
std::int32_t RunAsInstalledProgram(const TUninstallSwitches& switches, const std::wstring& self) {
  const std::wstring destination = ExcludeBackslash(FolderPart(self));
  DiagnosticLine("Installation folder: " + WideToUtf8(destination));

  // 1. A portable copy was never installed: its folder is simply deleted.
  if (IsPortableCopy(destination)) {
    Tell(switches, FormatText(UninstallPortableFmt[CurrentLanguage], {WideToUtf8(destination)}), mkInformation);
    return Finish(kUninstallIncomplete, "a portable copy (Corvelle.ini beside the program): nothing removed");
  }

  // 2. The running word processor holds its files and documents: nothing is removed under it.
  if (IsWordProcessorRunning()) {
    Tell(switches, UninstallRunning[CurrentLanguage], mkInformation);
    return Finish(kUninstallProgramRunning, "the word processor is running: nothing removed");
  }

  // 3. The user's consent.
  if (!switches.Silent && ShowMessageBox(ProductName[CurrentLanguage], UninstallQuestion[CurrentLanguage], mkQuestion,
                                         {mbYes, mbNo}) != kResultYes) {
    return Finish(kUninstallIncomplete, "the user chose not to uninstall: nothing removed");
  }

  // 4. The removal, from a copy that can remove this program's file once it has ended. Without
  //    a copy, this program tries everything itself; Windows refuses its own file, which is
  //    then reported with the rest.
  if (const std::optional<std::int32_t> exitCode = RunTemporaryCopy(self, switches)) {
    return Finish(*exitCode, "reported by the temporary copy");
  }
  std::vector<std::wstring> leftToCaller;
  return Remove(switches, self, false, leftToCaller);
}

}  // namespace

std::int32_t RunUninstaller(const std::vector<std::wstring>& parameters) {
  const TUninstallSwitches switches = ParseUninstallSwitches(parameters);
  if (!switches.LogPath.empty()) OpenDiagnosticLog(switches.LogPath);
  const std::wstring self = OwnPath();
  DiagnosticLine("Corvelle uninstaller " CORVELLE_PRODUCT_VERSION ": started as " + WideToUtf8(self));
  DiagnosticLine("Switches: " + DescribeSwitches(switches));
  if (self.empty()) return Finish(kUninstallIncomplete, "the program's own path is unknown: nothing removed");
  if (!switches.From.empty()) return RunAsTemporaryCopy(switches);
  return RunAsInstalledProgram(switches, self);
}
