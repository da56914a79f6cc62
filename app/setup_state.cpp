// The setup state: the process-wide values through which the wizard, the installation and the
// system integration talk to each other.
#include "app/setup_state.h"

#include "app/main_form.h"

bool Silent = false;
std::wstring DestDir;
TAttachedFiles* AttachedFiles = nullptr;
std::uint8_t CurrentPage = 0;
bool LicenceShown = false;
bool InstallStarted = false;
std::int32_t ExitCode = kExitFinished;
TStringList* InstallLog = nullptr;
std::wstring InstallLogPath;
bool PortableChosen = false;

bool IsPortable() {
  // The wizard's portable box decides; the engine used without a wizard reads the plain flag.
  return MainForm != nullptr ? MainForm->PortBx->Checked() : PortableChosen;
}
