// The setup program's entry: reads the switches, inflates the payload and ends with the exit code.
#include <windows.h>

#include "app/command_line.h"
#include "app/setup_state.h"
#include "payload/attached_files.h"
#include "texts/message_box.h"
#include "texts/ui_texts.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // 1. The switches.
  const std::vector<std::wstring> parameters = ProgramParameters();
  ScanSilentSwitch(parameters);

  // 2. The payload is inflated and catalogued before any window exists. The catalogue and its
  //    buffer are left to the end of the process.
  AttachedFiles = new TAttachedFiles();

  // A setup whose payload is missing or damaged installs nothing: it says so, unless silent,
  // and ends as a run whose files could not be written.
  if (AttachedFiles->State() != TPayloadState::kIntact) {
    if (!Silent) ShowMessageBox(MsgPayloadDamaged[CurrentLanguage], mkError, {mbOK});
    ExitCode = kExitFileNotWritten;
    return ExitCode;
  }

  // The wizard comes next; until it exists a run ends here with the exit code of the state.
  ScanDestinationSwitch(parameters);
  return ExitCode;
}
