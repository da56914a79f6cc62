// The wizard's run state: the payload catalogue, the page shown and how far the run has got.
#include "app/setup_state.h"

TAttachedFiles* AttachedFiles = nullptr;
TPage CurrentPage = kWelcomePage;
bool LicenceShown = false;
bool InstallStarted = false;
