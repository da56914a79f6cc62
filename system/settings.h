// The choices remembered between installations and the entry in the list of installed programs.
#pragma once

// The choices of the ready and finished pages.
struct TSetupChoices {
  bool InstallForAllUsers = true;
  bool DesktopShortcut = true;
  bool LaunchAtEnd = true;
};

// Reads the settings of the last installation. Returns true (update mode) when its key exists;
// then a remembered destination goes to DestDir and the stored choices to `choices`. Choices
// without a stored value, and all of them on a first installation, stay ticked.
bool LoadSettings(TSetupChoices& choices);

// Stores DestDir and the choices, then, for a normal installation, registers the product with
// its uninstall command. Failures are not reported.
void SaveSettings(const TSetupChoices& choices);
