// The wizard's run state: the payload catalogue, the page shown, how far the run has got and why it ends.
#include "app/setup_state.h"

#include <utility>

#include "install/installation.h"

TAttachedFiles* AttachedFiles = nullptr;
TPage CurrentPage = kWelcomePage;
bool LicenceShown = false;
bool InstallStarted = false;
std::string ExitReason;

void SetExitCode(std::int32_t code, std::string reason) {
  ExitCode = code;
  ExitReason = std::move(reason);
}
