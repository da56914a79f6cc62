// Start-menu and desktop shortcuts to the word processor, for the current user or all users.
#pragma once

#include <string>

// Writes one shell link at `linkPath` (its folder created and logged) and logs "File Copy: ".
void CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& workingFolder,
                    const std::wstring& description);

// The shortcuts of a normal installation: the Start-menu programs folder always, the desktop
// when `desktop`; in the all-users folders when `allUsers`, else the current user's. The
// same-named shortcut in the other scope's folders is removed.
void CreateShortcuts(bool allUsers, bool desktop);
