// The choices remembered between installations and the entry in the list of installed programs.
#pragma once

#include <string>

#include "system/destination_folders.h"

// The choices of the ready and finished pages.
struct TSetupChoices {
  bool InstallForAllUsers = true;
  bool DesktopShortcut = true;
  bool LaunchAtEnd = true;
};

// The product's registry keys: the current user's settings of the last installation (inside
// the product's own key, which the word processor shares) and the uninstall entry, under the
// machine's key for all users and under the current user's for the current user.
inline constexpr char kProductKey[] = "Software\\Corvelle Word Processor";
inline constexpr char kSettingsKey[] = "Software\\Corvelle Word Processor\\Install";
inline constexpr char kUninstallKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvelle Word Processor";

// What the last installation left in the registry.
struct TStoredSettings {
  bool Found = false;        // its key exists: this installation is an update
  std::wstring Destination;  // the remembered destination folder; empty when none is stored
  TSetupChoices Choices;     // choices without a stored value stay ticked
};

// Reads the settings of the last installation. On a first installation nothing is found and
// every choice stays ticked.
TStoredSettings LoadSettings();

// Stores the destination and the choices, then, for a normal installation, registers the
// product with its uninstall command "<destination>\cwp.exe" -ui: in the machine's list of
// programs for all users, in the current user's own for the current user. Failures are not
// reported.
void SaveSettings(const std::wstring& destination, const TSetupChoices& choices, TInstallKind kind,
                  TInstallScope scope);

// The program folder of the installation that the uninstall entry of that scope names (the
// machine's for all users, the current user's for the current user): its InstallLocation, or
// for an entry written before that value existed, the folder of its DisplayIcon (the word
// processor). Empty when there is no entry or it names no folder.
std::wstring RegisteredInstallation(TInstallScope scope);
