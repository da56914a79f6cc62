// The setup's run state: the payload catalogue, the wizard's pages and how the run ends.
#pragma once

#include <cstdint>
#include <string>

#include "install/run_outcome.h"

class TAttachedFiles;

// The wizard's pages, in their order; the closing step ends the wizard and is never shown.
enum TPage : std::uint8_t {
  kWelcomePage = 0,
  kLicencePage = 1,
  kDestinationPage = 2,
  kReadyPage = 3,
  kInstallingPage = 4,
  kFinishedPage = 5,
  kClosingStep = 6,
};
inline constexpr std::uint8_t kPageCountWithClosing = 7;

extern TAttachedFiles* AttachedFiles;  // the payload catalogue, alive until the process ends

// How the run ends: the process exit code and why. Only its Set changes the code.
extern TRunOutcome RunOutcome;
