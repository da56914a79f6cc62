// The choices remembered between installations and the entry in the list of installed programs.
#include "system/settings.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/registry.h"
#include "base/utf_text.h"
#include "system/path_helpers.h"
#include "texts/product_version.h"
#include "texts/ui_texts.h"

namespace {

constexpr char kDestinationValue[] = "MAINDIR";
constexpr char kAllUsersValue[] = "INSTALLTOALL";
constexpr char kDesktopShortcutValue[] = "DSKSHORTCUT";
constexpr char kLaunchValue[] = "LAUNCH";

// The product's entry in the machine's list of installed programs.
constexpr char kProgramName[] = "cwp.exe";
constexpr char kDisplayVersion[] = CORVELLE_PRODUCT_VERSION;
constexpr std::uint32_t kEstimatedSizeKiB = 3072;
constexpr char kPublisher[] = "The Corvelle Word Processor Team";
// The word processor uninstalls itself when started with this switch.
constexpr wchar_t kUninstallSwitch[] = L" -ui";
constexpr wchar_t kSilentSwitch[] = L" /S";

// A stored flag replaces the choice; without a stored value the choice stays as it is.
void ReadChoice(const TRegistry& registry, const char* name, bool& choice) {
  if (registry.ValueExists(name)) choice = registry.ReadBool(name);
}

// The root of the uninstall entry of an installation in that scope.
HKEY UninstallRoot(TInstallScope scope) {
  return scope == TInstallScope::kAllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

}  // namespace

TStoredSettings LoadSettings() {
  TStoredSettings stored;  // all ticked
  TRegistry registry(HKEY_CURRENT_USER);
  if (!registry.KeyExists(kSettingsKey)) return stored;

  stored.Found = true;
  registry.OpenKey(kSettingsKey, true);
  // A remembered folder that has gone meanwhile is replaced by the default destination later.
  if (registry.ValueExists(kDestinationValue)) stored.Destination = registry.ReadString(kDestinationValue);
  ReadChoice(registry, kAllUsersValue, stored.Choices.InstallForAllUsers);
  ReadChoice(registry, kDesktopShortcutValue, stored.Choices.DesktopShortcut);
  ReadChoice(registry, kLaunchValue, stored.Choices.LaunchAtEnd);
  return stored;
}

void SaveSettings(const std::wstring& destination, const TSetupChoices& choices, TInstallKind kind,
                  TInstallScope scope) {
  // Registry writes are not checked: a value that could not be stored is simply missing next
  // time, and without the right to write under the local machine the uninstall entry is missing.
  TRegistry registry(HKEY_CURRENT_USER);
  registry.OpenKey(kSettingsKey, true);
  registry.WriteString(kDestinationValue, destination);
  registry.WriteBool(kAllUsersValue, choices.InstallForAllUsers);
  registry.WriteBool(kDesktopShortcutValue, choices.DesktopShortcut);
  registry.WriteBool(kLaunchValue, choices.LaunchAtEnd);

  if (kind == TInstallKind::kPortable) return;
  registry.SetRootKey(UninstallRoot(scope));  // closes the settings key
  registry.OpenKey(kUninstallKey, true);
  const std::wstring program = CombinePath(destination, kProgramName);
  registry.WriteString("DisplayIcon", program);
  registry.WriteString("DisplayName", Utf8ToWide(ProductName[CurrentLanguage]));
  registry.WriteAnsiString("DisplayVersion", kDisplayVersion);
  registry.WriteInteger("EstimatedSize", kEstimatedSizeKiB);
  registry.WriteAnsiString("Publisher", kPublisher);
  const std::wstring uninstallCommand = L"\"" + program + L"\"" + kUninstallSwitch;
  registry.WriteString("UninstallString", uninstallCommand);
  // What the list of programs and deployment tools read: the unattended command, where the
  // program lies, and that it offers neither a change nor a repair of the installation.
  registry.WriteString("QuietUninstallString", uninstallCommand + kSilentSwitch);
  registry.WriteString("InstallLocation", destination);
  registry.WriteInteger("NoModify", 1);
  registry.WriteInteger("NoRepair", 1);
}

std::wstring RegisteredInstallation(TInstallScope scope) {
  TRegistry registry(UninstallRoot(scope));
  if (!registry.OpenKey(kUninstallKey, false)) return {};
  if (registry.ValueExists("InstallLocation")) return registry.ReadString("InstallLocation");
  if (!registry.ValueExists("DisplayIcon")) return {};
  const std::wstring program = registry.ReadString("DisplayIcon");
  return program.empty() ? std::wstring() : ExcludeBackslash(FolderPart(program));
}
