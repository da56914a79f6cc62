// What an uninstallation tells: its exit code, the message for the user, the lines of the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/uninstall.h"

// Exit codes of the uninstaller.
inline constexpr std::int32_t kUninstallFinished = 0;        // everything of the installation removed
inline constexpr std::int32_t kUninstallProgramRunning = 1;  // the word processor runs: nothing removed
inline constexpr std::int32_t kUninstallIncomplete = 2;      // something stays that was to go (or nothing was removed)

// 0 only when Install.log was read and everything it names went (the user's documents and
// edited templates stay without counting against it); 2 otherwise: something failed, a line was
// skipped, the files could not be known (registry entries only) or the copy is portable.
std::int32_t UninstallExitCode(const TUninstallResult& result);

// A registry key as people write it: "HKLM\Software\...", "HKCU\Software\...".
std::wstring RegistryKeyName(HKEY root, const std::wstring& key);

// What the diagnostic log says about one item: "Removed: C:\...\cwp.exe", "Not removed:
// C:\...: error 5: Access is denied.", "Kept, edited by the user: ...", and so on (UTF-8).
std::string UninstallRecordLine(const TUninstallRecord& record);

// The lines of the user's message that name what could not be removed, one per failed or
// skipped item, at most `limit` of them and then a line saying how many more there are.
std::vector<std::string> NotRemovedLines(const TUninstallResult& result, std::size_t limit);

// The message shown at the end of an interactive uninstallation (UTF-8, CR line breaks):
// everything removed, or the list of what stays, or that only the registry entries went; and
// that another installation registered in another folder keeps what it shares with this one.
// `destination` is the program's folder as the user knows it.
std::string UninstallMessage(const TUninstallResult& result, const std::wstring& destination);
