// Settings and the uninstall entry against the real registry under Wine: what a first run, an
// update and each stored choice give, and what an installation leaves in the registry.
#include "system/settings.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace {

bool KeyExistsForTest(HKEY root, const char* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// A value as Windows holds it.
struct TStoredValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;

  std::wstring Text() const {
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  }
  DWORD Number() const {
    DWORD number = 0;
    if (bytes.size() == sizeof number) std::memcpy(&number, bytes.data(), sizeof number);
    return number;
  }
};

TStoredValue Stored(HKEY root, const char* key, const wchar_t* name) {
  TStoredValue stored;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return stored;
  DWORD size = 0;
  if (RegQueryValueExW(opened, name, nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
    stored.bytes.resize(size);
    stored.found = RegQueryValueExW(opened, name, nullptr, &stored.type, stored.bytes.data(), &size) == ERROR_SUCCESS;
    stored.bytes.resize(size);
  }
  RegCloseKey(opened);
  return stored;
}

// The names of every value in the key.
std::vector<std::wstring> ValueNames(HKEY root, const char* key) {
  std::vector<std::wstring> names;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD length = 256;
    if (RegEnumValueW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(opened);
  return names;
}

// A REG_SZ value's expected bytes: UTF-16 with the terminating zero.
std::wstring WithZero(const std::wstring& text) { return text + L'\0'; }

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override { RemoveKeys(); }
  void TearDown() override { RemoveKeys(); }

  static void RemoveKeys() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kUninstallKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, kUninstallKey);
    ASSERT_FALSE(KeyExistsForTest(HKEY_CURRENT_USER, kSettingsKey));
    ASSERT_FALSE(KeyExistsForTest(HKEY_LOCAL_MACHINE, kUninstallKey));
  }

  // Creates the settings key, empty.
  static HKEY CreateSettingsKey() {
    HKEY opened = nullptr;
    EXPECT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
        ERROR_SUCCESS);
    return opened;
  }

  static void StoreNumber(const char* name, DWORD number) {
    HKEY opened = CreateSettingsKey();
    EXPECT_EQ(RegSetValueExA(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }

  static void StoreText(const wchar_t* name, const std::wstring& text) {
    HKEY opened = CreateSettingsKey();
    EXPECT_EQ(RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(opened);
  }
};

// All three boxes unticked.
constexpr TSetupChoices kNoneTicked{false, false, false};

void ExpectChoices(const TSetupChoices& actual, const TSetupChoices& expected) {
  EXPECT_EQ(actual.InstallForAllUsers, expected.InstallForAllUsers);
  EXPECT_EQ(actual.DesktopShortcut, expected.DesktopShortcut);
  EXPECT_EQ(actual.LaunchAtEnd, expected.LaunchAtEnd);
}

// ---- Reading ----

TEST_F(SettingsTest, FirstInstallationTicksEverythingAndRemembersNoDestination) {
  const TStoredSettings stored = LoadSettings();
  EXPECT_FALSE(stored.Found);
  ExpectChoices(stored.Choices, TSetupChoices{true, true, true});
  EXPECT_EQ(stored.Destination, L"");
  // Reading never creates the key, so the next run is still a first installation.
  EXPECT_FALSE(KeyExistsForTest(HKEY_CURRENT_USER, kSettingsKey));
}

TEST_F(SettingsTest, AnEmptySettingsKeyMeansAnUpdateWithEverythingTicked) {
  RegCloseKey(CreateSettingsKey());
  const TStoredSettings stored = LoadSettings();
  EXPECT_TRUE(stored.Found);
  ExpectChoices(stored.Choices, TSetupChoices{true, true, true});
  EXPECT_EQ(stored.Destination, L"");
}

TEST_F(SettingsTest, EachStoredFlagSetsItsOwnBox) {
  const struct {
    const char* name;
    DWORD stored;
    TSetupChoices expected;
  } cases[] = {
      {"DSKSHORTCUT", 0, {true, false, true}},
      {"DSKSHORTCUT", 7, {true, true, true}},
      {"DSKSHORTCUT", 1, {true, true, true}},
      {"INSTALLTOALL", 0, {false, true, true}},
      {"INSTALLTOALL", 0xFFFFFFFF, {true, true, true}},
      {"LAUNCH", 0, {true, true, false}},
      {"LAUNCH", 0x100, {true, true, true}},  // only the low byte is zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " = " << c.stored);
    RemoveKeys();
    StoreNumber(c.name, c.stored);
    const TStoredSettings stored = LoadSettings();
    EXPECT_TRUE(stored.Found);
    ExpectChoices(stored.Choices, c.expected);
  }
}

TEST_F(SettingsTest, AllFlagsStoredAsZeroUntickEveryBox) {
  StoreNumber("INSTALLTOALL", 0);
  StoreNumber("DSKSHORTCUT", 0);
  StoreNumber("LAUNCH", 0);
  ExpectChoices(LoadSettings().Choices, kNoneTicked);
}

TEST_F(SettingsTest, TheRememberedDestinationIsReadEvenWhenTheFolderIsGone) {
  // Replacing a vanished folder by the default destination is left to the caller.
  const std::wstring gone = L"C:\\Dossier disparu \u00e9t\u00e9\\Corvelle";
  ASSERT_EQ(GetFileAttributesW(gone.c_str()), INVALID_FILE_ATTRIBUTES);
  StoreText(L"MAINDIR", gone);
  EXPECT_EQ(LoadSettings().Destination, gone);
}

// ---- Writing ----

TEST_F(SettingsTest, ANormalInstallationStoresTheChoicesAndRegistersTheUninstaller) {
  SaveSettings(L"C:\\Program Files\\Corvelle", TSetupChoices{false, true, false}, TInstallKind::kNormal,
               TInstallScope::kAllUsers);

  const struct {
    HKEY root;
    const char* key;
    const wchar_t* name;
    DWORD type;
    std::wstring text;  // for REG_SZ, terminating zero included
    DWORD number;       // for REG_DWORD
  } cases[] = {
      {HKEY_CURRENT_USER, kSettingsKey, L"MAINDIR", REG_SZ, WithZero(L"C:\\Program Files\\Corvelle"), 0},
      {HKEY_CURRENT_USER, kSettingsKey, L"INSTALLTOALL", REG_DWORD, L"", 0},
      {HKEY_CURRENT_USER, kSettingsKey, L"DSKSHORTCUT", REG_DWORD, L"", 1},
      {HKEY_CURRENT_USER, kSettingsKey, L"LAUNCH", REG_DWORD, L"", 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon", REG_SZ, WithZero(L"C:\\Program Files\\Corvelle\\cwp.exe"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", REG_SZ, WithZero(L"Traitement de texte Corvelle"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion", REG_SZ, WithZero(L"5.0.0.12"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"EstimatedSize", REG_DWORD, L"", 3072},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher", REG_SZ, WithZero(L"The Corvelle Word Processor Team"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString", REG_SZ,
       WithZero(L"\"C:\\Program Files\\Corvelle\\cwp.exe\" -ui"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString", REG_SZ,
       WithZero(L"\"C:\\Program Files\\Corvelle\\cwp.exe\" -ui /S"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", REG_SZ, WithZero(L"C:\\Program Files\\Corvelle"), 0},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"NoModify", REG_DWORD, L"", 1},
      {HKEY_LOCAL_MACHINE, kUninstallKey, L"NoRepair", REG_DWORD, L"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    const TStoredValue stored = Stored(c.root, c.key, c.name);
    ASSERT_TRUE(stored.found);
    EXPECT_EQ(stored.type, c.type);
    if (c.type == REG_SZ) {
      EXPECT_EQ(stored.Text(), c.text);
    } else {
      EXPECT_EQ(stored.bytes.size(), 4u);
      EXPECT_EQ(stored.Number(), c.number);
    }
  }
  // Nothing else is written, and nothing lands under the other root.
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kSettingsKey).size(), 4u);
  EXPECT_EQ(ValueNames(HKEY_LOCAL_MACHINE, kUninstallKey).size(), 10u);
  EXPECT_FALSE(KeyExistsForTest(HKEY_LOCAL_MACHINE, kSettingsKey));
  EXPECT_FALSE(KeyExistsForTest(HKEY_CURRENT_USER, kUninstallKey));
}

TEST_F(SettingsTest, PathsWithLettersBeyondAsciiReachTheRegistryIntact) {
  const std::wstring destination = L"C:\\Programmes\\\u00c9diteur \u0153uvres \u20ac";
  SaveSettings(destination, TSetupChoices{}, TInstallKind::kNormal, TInstallScope::kAllUsers);
  EXPECT_EQ(Stored(HKEY_CURRENT_USER, kSettingsKey, L"MAINDIR").Text(), WithZero(destination));
  EXPECT_EQ(Stored(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon").Text(), WithZero(destination + L"\\cwp.exe"));
  EXPECT_EQ(Stored(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString").Text(),
            WithZero(L"\"" + destination + L"\\cwp.exe\" -ui"));
}

TEST_F(SettingsTest, APortableCopyStoresTheChoicesButRegistersNoUninstaller) {
  const std::wstring destination = L"E:\\Corvelle portable";
  SaveSettings(destination, TSetupChoices{true, false, true}, TInstallKind::kPortable, TInstallScope::kAllUsers);
  EXPECT_EQ(Stored(HKEY_CURRENT_USER, kSettingsKey, L"MAINDIR").Text(), WithZero(destination));
  EXPECT_EQ(Stored(HKEY_CURRENT_USER, kSettingsKey, L"DSKSHORTCUT").Number(), 0u);
  EXPECT_FALSE(KeyExistsForTest(HKEY_LOCAL_MACHINE, kUninstallKey));
}

TEST_F(SettingsTest, AnInstallationForTheCurrentUserRegistersInTheUsersOwnListOfPrograms) {
  const std::wstring destination = L"C:\\users\\corvelle\\AppData\\Local\\Programs\\Corvelle";
  SaveSettings(destination, TSetupChoices{false, true, true}, TInstallKind::kNormal, TInstallScope::kCurrentUser);
  EXPECT_EQ(Stored(HKEY_CURRENT_USER, kUninstallKey, L"InstallLocation").Text(), WithZero(destination));
  EXPECT_EQ(ValueNames(HKEY_CURRENT_USER, kUninstallKey).size(), 10u);
  EXPECT_FALSE(KeyExistsForTest(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_EQ(RegisteredInstallation(TInstallScope::kCurrentUser), destination);
  EXPECT_EQ(RegisteredInstallation(TInstallScope::kAllUsers), L"");
}

TEST_F(SettingsTest, SavedChoicesComeBackOnTheNextRun) {
  // Saved over one another, so each run also replaces the previous run's values.
  for (int mask = 0; mask < 8; ++mask) {
    const TSetupChoices saved{(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
    const std::wstring destination = L"D:\\Corvelle \u00e9dition " + std::to_wstring(mask);
    SCOPED_TRACE(testing::Message() << "choices " << mask);
    SaveSettings(destination, saved, TInstallKind::kNormal, TInstallScope::kAllUsers);

    const TStoredSettings loaded = LoadSettings();
    EXPECT_TRUE(loaded.Found);
    ExpectChoices(loaded.Choices, saved);
    EXPECT_EQ(loaded.Destination, destination);
  }
}

}  // namespace
