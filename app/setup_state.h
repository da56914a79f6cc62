// The wizard's run state: the payload catalogue, the page shown, how far the run has got and why it ends.
#pragma once

#include <cstdint>
#include <string>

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
extern TPage CurrentPage;              // page shown by the wizard
extern bool LicenceShown;              // the licence text has been looked up once
extern bool InstallStarted;            // the installation has begun writing

// Why the run ends with its exit code, in the words of the diagnostic log's last line; empty
// until a step that decides the exit code says why.
extern std::string ExitReason;

// Sets the process exit code and keeps why.
void SetExitCode(std::int32_t code, std::string reason);
