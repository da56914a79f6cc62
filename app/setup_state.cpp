// The wizard's run state: the payload catalogue, the page shown, how far the run has got and why it ends.
#include "app/setup_state.h"

TAttachedFiles* AttachedFiles = nullptr;
TPage CurrentPage = kWelcomePage;
bool LicenceShown = false;
bool InstallStarted = false;
TRunOutcome RunOutcome;
