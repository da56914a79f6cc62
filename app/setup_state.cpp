// The wizard's run state: the payload catalogue, the page shown, how far the run has got and why it ends.
#include "app/setup_state.h"

TAttachedFiles* AttachedFiles = nullptr;
TRunOutcome RunOutcome;
