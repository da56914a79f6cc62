// Start-menu and desktop shortcuts to the word processor, for the current user or all users.
#pragma once

#include <string>

#include "system/path_helpers.h"

// Which shortcuts an installation asks for.
struct TShortcutChoice {
  bool AllUsers = false;  // in the all-users folders, else in the current user's
  bool Desktop = false;   // a desktop shortcut besides the Start-menu one
};

// The file name of the shortcuts an installation makes: the product's name and ".lnk".
std::string ShortcutName();

// Writes one shell link at `linkPath`, its folder created, and tells `made` of each folder it
// created and of the link.
void CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& workingFolder,
                    const std::wstring& description, const TMadeCallback& made);

// The shortcuts to `destination`\cwp.exe of a normal installation: the Start-menu programs
// folder always, the desktop when chosen; in the scope chosen. The same-named shortcut in the
// other scope's folders is removed. `made` is told of every folder and link made.
void CreateShortcuts(const std::wstring& destination, const TShortcutChoice& choice, const TMadeCallback& made);
