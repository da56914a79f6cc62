// The setup program's process body: from the switches to the exit code.
#include <windows.h>
#include <ole2.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_form.h"
#include "app/setup_state.h"
#include "base/diagnostic_log.h"
#include "base/errors.h"
#include "base/utf_text.h"
#include "install/installation_steps.h"
#include "payload/attached_files.h"
#include "system/dll_search.h"
#include "system/elevation.h"
#include "system/path_helpers.h"
#include "system/settings.h"
#include "texts/message_box.h"
#include "texts/product_version.h"
#include "texts/ui_texts.h"
#include "toolkit/application.h"
#include "toolkit/form_loader.h"
#include "toolkit/window_procedure.h"

namespace {

// COM for the folder picker and the shell links, on this thread for the whole run.
class TComScope {
 public:
  TComScope() : started_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~TComScope() {
    if (started_) OleUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;

 private:
  bool started_;
};

// The diagnostic log that a /LOG= switch asks for, opened before anything else happens, with
// the program's version and the switches as the setup understood them. A file that cannot be
// opened leaves the log off; the run goes on exactly as without the switch.
void StartDiagnosticLog(const TSetupSwitches& switches) {
  if (!switches.LogFile || !OpenDiagnosticLog(*switches.LogFile)) return;
  DiagnosticLine("Corvelle setup " CORVELLE_PRODUCT_VERSION ": run started");
  DiagnosticLine("Command line: " + WideToUtf8(GetCommandLineW()));
  DiagnosticLine(switches.Silent ? "Silent run (/S)" : "Interactive run (no /S)");
  DiagnosticLine("Destination switch (/D): " +
                 (switches.Destination ? WideToUtf8(*switches.Destination) : std::string("none")));
  DiagnosticLine("Log file (/LOG=): " + WideToUtf8(*switches.LogFile));
  DiagnosticLine(std::string("Scope switch (/ALLUSERS, /CURRENTUSER): ") +
                 (!switches.Scope                               ? "none"
                  : *switches.Scope == TInstallScope::kAllUsers ? "/ALLUSERS"
                                                                : "/CURRENTUSER"));
}

// The folder of the installation of that kind that the uninstall entry names, when it is there.
std::wstring ExistingInstallation(TInstallScope scope) {
  const std::wstring folder = RegisteredInstallation(scope);
  return !folder.empty() && DirExists(folder) ? folder : std::wstring();
}

// The end of the run: the diagnostic log's last line gives the exit code and why, then the log
// is closed. Returns the exit code.
std::int32_t EndRun() {
  const std::string reason = RunOutcome.Reason().empty() ? "the setup ended" : RunOutcome.Reason();
  DiagnosticLine("Exit code " + std::to_string(RunOutcome.Code()) + ": " + reason);
  CloseDiagnosticLog();
  return RunOutcome.Code();
}

// The silent run: one press of Next runs the whole wizard. An error that escapes it (the update
// log could not be written on the last step) has no window to be reported in: the run ends as
// one whose files could not all be written.
void RunSilently() {
  try {
    MainForm->NBtn->Click();
  } catch (const EIoError& error) {
    if (RunOutcome.Finished()) {
      RunOutcome.Set(kExitFileNotWritten, std::string("the silent run stopped on an error: ") + error.what());
    }
  }
}

// The standard error report: an error that escaped an event handler, shown to the user in a
// message box; the wizard then stays where it was.
void ShowErrorReport(const std::exception* error) {
  // A file that could not be written (the update log on Finish) is reported in the user's
  // words, as a payload file is; anything else with its own message.
  if (const auto* fileError = dynamic_cast<const ETextFileError*>(error); fileError && !fileError->Path().empty()) {
    ShowMessageBox(FormatText(MsgCannotCreateFile[CurrentLanguage], {WideToUtf8(fileError->Path())}), mkError, {mbOK});
    return;
  }
  ShowMessageBox(error != nullptr ? error->what() : SetupTitle[CurrentLanguage], mkError, {mbOK});
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // 0. Before anything else, DLLs come from the system folder only: the setup often runs from a
  //    downloads folder, where a DLL named like a system one may lie. The system DLLs other
  //    than kernel32 and the C runtime load on their first call, from here on (COM is first).
  RestrictDllSearchToSystemFolder();
  const TComScope com;

  // 1. The control kinds of the window description, the program icon as the application's, and
  //    the report of errors that escape the window's handlers.
  RegisterStandardControlKinds();
  Application().SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
  SetErrorReport(ShowErrorReport);

  // 2. The switches, then the payload, inflated and catalogued before any window exists. The
  //    catalogue and its buffer are left to the end of the process.
  const TSetupSwitches switches = ProgramSwitches();
  Silent = switches.Silent;
  StartDiagnosticLog(switches);
  AttachedFiles = new TAttachedFiles();

  // A setup whose payload is missing or damaged installs nothing: it says so, unless silent,
  // and ends as a run whose files could not be written.
  if (AttachedFiles->State() != TPayloadState::kIntact) {
    DiagnosticLine(AttachedFiles->State() == TPayloadState::kMissing ? "Payload missing" : "Payload damaged");
    if (!Silent) ShowMessageBox(MsgPayloadDamaged[CurrentLanguage], mkError, {mbOK});
    RunOutcome.Set(kExitFileNotWritten, "the payload is missing or damaged, nothing was installed");
    return EndRun();
  }
  DiagnosticLine("Payload intact: " + std::to_string(AttachedFiles->Files.size()) + " files");

  // Who the installation is for: all users when this run may install for them (administrator
  // rights and a program-files folder it can write), else the current user; a scope switch
  // chooses. A run that asks for all users and may not install for them installs nothing.
  const TAllUsersCheck allUsers = CheckAllUsersInstallation();
  DiagnosticLine(allUsers.Possible ? std::string("Installation for all users: possible")
                                   : "Installation for all users: not possible, " + allUsers.Reason);
  if (switches.Scope == TInstallScope::kAllUsers && !allUsers.Possible) {
    if (!Silent) {
      ShowMessageBox(
          FormatText(MsgAllUsersNotPossible[CurrentLanguage], {WideToUtf8(GetSpecialFolder(kCsidlProgramFiles))}),
          mkError, {mbOK});
    }
    RunOutcome.Set(kExitFileNotWritten,
                   "an installation for all users was asked (/ALLUSERS) and is not possible, "
                   "nothing was installed");
    return EndRun();
  }
  // An installation already there, of either kind, is updated by a run of its kind; a run that
  // may install for all users and finds only the current user's own updates that one.
  const TScopeFindings findings = {allUsers.Possible, ExistingInstallation(TInstallScope::kCurrentUser),
                                   ExistingInstallation(TInstallScope::kAllUsers)};
  Scope = DecideScope(switches.Scope, findings);
  if (UpdatesOwnInstallation(switches.Scope, findings)) {
    DiagnosticLine("Installation for the current user found in " + WideToUtf8(findings.OwnInstallation) +
                   ": it is updated for the current user");
  }

  // 3. The wizard window: settings, texts, destination; whether the setup has administrator
  //    rights decides how the finished page starts the word processor, and whether it may
  //    install for all users what its destination page says.
  MainForm = new TMainForm(IsProcessElevated() ? TElevation::kElevated : TElevation::kNotElevated, findings, switches);

  // 4. A silent run presses Next once and the whole wizard runs inside that press. An
  //    interactive one shows the taskbar entry, then the wizard until it closes.
  if (Silent) {
    RunSilently();
  } else {
    Application().ShowTaskbarEntry();
    MainForm->ShowModal();
  }

  // 5. The end of the run: an installation that began, whether or not its files all went in,
  //    saves its record (the choices, the uninstall entry, Install.log); then the logo and the
  //    window go.
  if (MainForm->InstallStarted) SaveInstallationRecord(MainForm->Installation, MainForm->Choices());
  MainForm->ReleaseLogo();
  delete MainForm;
  MainForm = nullptr;
  return EndRun();
}
