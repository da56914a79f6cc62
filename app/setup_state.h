// The setup state: the process-wide values through which the wizard, the installation and the
// system integration talk to each other.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/string_list.h"

class TAttachedFiles;

// Process exit codes.
inline constexpr std::int32_t kExitFinished = 0;       // finished, cancelled, or stopped by a refusal
inline constexpr std::int32_t kExitWordProcessorRunning = 1;  // silent run: nothing was installed
inline constexpr std::int32_t kExitFileNotWritten = 2;  // a payload file was not written

extern bool Silent;                   // no window, no questions, results by exit code
extern std::wstring DestDir;          // destination folder
extern TAttachedFiles* AttachedFiles; // the payload catalogue, alive until the process ends
extern std::uint8_t CurrentPage;      // page shown by the wizard
extern bool LicenceShown;             // the licence text has been looked up once
extern bool InstallStarted;           // the installation has begun writing
extern std::int32_t ExitCode;         // process exit code
extern TStringList* InstallLog;       // installation log lines, from the installing page on
extern std::wstring InstallLogPath;   // Install.log of a normal installation

// The portable-copy choice of the installation engine when it runs without the wizard window
// (its tests); with the window, its portable box holds the choice.
extern bool PortableChosen;

// True exactly when the user chose a portable copy: the wizard's portable box is ticked.
bool IsPortable();
