// The registry accessor against the real registry under Wine: keys, roots, and how each value
// kind is stored and read back.
#include "base/registry.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A value as Windows holds it.
struct TStoredValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

TStoredValue ReadStoredValue(HKEY root, const std::string& key, const std::wstring& name) {
  TStoredValue stored;
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return stored;
  DWORD size = 0;
  if (RegQueryValueExW(opened, name.c_str(), nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
    stored.bytes.resize(size);
    stored.found =
        RegQueryValueExW(opened, name.c_str(), nullptr, &stored.type, stored.bytes.data(), &size) == ERROR_SUCCESS;
    stored.bytes.resize(size);
  }
  RegCloseKey(opened);
  return stored;
}

std::vector<BYTE> BytesOf(const void* data, std::size_t size) {
  const BYTE* first = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(first, first + size);
}

// Writes a raw value, bypassing the accessor.
void StoreRawValue(HKEY root, const std::string& key, const std::wstring& name, DWORD type,
                   const std::vector<BYTE>& bytes) {
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(opened, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(opened);
}

bool RawKeyExists(HKEY root, const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

// Each test owns "Software\Corvelle Tests\<suite>.<test>" under the current user and under the
// local machine, removed before and after it, since these tests may run side by side.
class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    key_ = std::string("Software\\Corvelle Tests\\") + test->test_suite_name() + "." + test->name();
    for (char& ch : key_) {
      if (ch == '/') ch = '.';
    }
    RemoveKeys();
  }
  void TearDown() override { RemoveKeys(); }

  void RemoveKeys() {
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key_.c_str());
    ASSERT_FALSE(RawKeyExists(HKEY_CURRENT_USER, key_));
    ASSERT_FALSE(RawKeyExists(HKEY_LOCAL_MACHINE, key_));
  }

  TStoredValue Stored(const std::wstring& name, HKEY root = HKEY_CURRENT_USER) const {
    return ReadStoredValue(root, key_, name);
  }

  std::string key_;
};

// ---- Keys and roots ----

TEST_F(RegistryTest, StartsUnderTheCurrentUserWithNoKeyOpen) {
  TRegistry registry;
  EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_FALSE(registry.ValueExists("anything"));
  EXPECT_FALSE(registry.WriteInteger("anything", 1));
  EXPECT_EQ(registry.ReadString("anything"), L"");
  EXPECT_EQ(registry.ReadInteger("anything"), 0u);
}

TEST_F(RegistryTest, OpensAMissingKeyOnlyWhenAllowedToCreateIt) {
  const std::string nested = key_ + "\\Parent\\Child";
  TRegistry registry;
  EXPECT_FALSE(registry.KeyExists(nested));
  EXPECT_FALSE(registry.OpenKey(nested, false));
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_FALSE(RawKeyExists(HKEY_CURRENT_USER, key_));

  // Creating makes every missing parent too.
  EXPECT_TRUE(registry.OpenKey(nested, true));
  EXPECT_TRUE(registry.HasOpenKey());
  EXPECT_TRUE(registry.KeyExists(nested));
  EXPECT_TRUE(registry.WriteInteger("Value", 5));
  EXPECT_EQ(ReadStoredValue(HKEY_CURRENT_USER, nested, L"Value").type, static_cast<DWORD>(REG_DWORD));

  // An existing key opens either way and keeps its values.
  registry.CloseKey();
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_TRUE(registry.OpenKey(nested, false));
  EXPECT_EQ(registry.ReadInteger("Value"), 5u);
  EXPECT_TRUE(registry.OpenKey(nested, true));
  EXPECT_EQ(registry.ReadInteger("Value"), 5u);
}

TEST_F(RegistryTest, KeyExistsLeavesTheOpenKeyAlone) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_ + "\\Open", true));
  EXPECT_FALSE(registry.KeyExists(key_ + "\\Other"));
  EXPECT_TRUE(registry.KeyExists(key_));  // a parent of the open key
  EXPECT_TRUE(registry.HasOpenKey());
  EXPECT_TRUE(registry.WriteInteger("StillHere", 1));
  EXPECT_TRUE(ReadStoredValue(HKEY_CURRENT_USER, key_ + "\\Open", L"StillHere").found);
  // Asking does not create.
  EXPECT_FALSE(RawKeyExists(HKEY_CURRENT_USER, key_ + "\\Other"));
}

TEST_F(RegistryTest, OpeningAnotherKeyClosesTheFirstEvenWhenTheSecondFails) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_ + "\\First", true));
  ASSERT_TRUE(registry.OpenKey(key_ + "\\Second", true));
  EXPECT_TRUE(registry.WriteInteger("Where", 2));
  EXPECT_FALSE(ReadStoredValue(HKEY_CURRENT_USER, key_ + "\\First", L"Where").found);
  EXPECT_TRUE(ReadStoredValue(HKEY_CURRENT_USER, key_ + "\\Second", L"Where").found);

  // A key that cannot be opened leaves none open: nothing lands in the previous key.
  EXPECT_FALSE(registry.OpenKey(key_ + "\\Missing", false));
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_FALSE(registry.WriteInteger("Stray", 3));
  EXPECT_FALSE(ReadStoredValue(HKEY_CURRENT_USER, key_ + "\\Second", L"Stray").found);
}

TEST_F(RegistryTest, SwitchingTheRootClosesTheKeyAndLaterKeysLieUnderTheNewRoot) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_, true));

  // The same root again changes nothing.
  registry.SetRootKey(HKEY_CURRENT_USER);
  EXPECT_TRUE(registry.HasOpenKey());

  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(registry.RootKey(), HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.HasOpenKey());
  EXPECT_FALSE(registry.WriteInteger("AfterSwitch", 1));
  EXPECT_FALSE(Stored(L"AfterSwitch").found);

  EXPECT_FALSE(registry.KeyExists(key_));  // it exists under the current user only
  ASSERT_TRUE(registry.OpenKey(key_, true));
  EXPECT_TRUE(registry.WriteInteger("Machine", 1));
  EXPECT_TRUE(Stored(L"Machine", HKEY_LOCAL_MACHINE).found);
  EXPECT_FALSE(Stored(L"Machine", HKEY_CURRENT_USER).found);

  TRegistry machine(HKEY_LOCAL_MACHINE);
  EXPECT_TRUE(machine.KeyExists(key_));
}

TEST(RegKeyHandleTest, ClosesOnceAndKeepsTheLastError) {
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &opened), ERROR_SUCCESS);
  {
    TRegKeyHandle first(opened);
    TRegKeyHandle second(std::move(first));
    EXPECT_FALSE(first.Valid());
    EXPECT_EQ(second.Get(), opened);
    TRegKeyHandle third;
    third = std::move(second);
    EXPECT_FALSE(second.Valid());
    // Still open while owned.
    EXPECT_EQ(RegQueryInfoKeyA(third.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    SetLastError(ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

// ---- Values ----

TEST_F(RegistryTest, StringsAreStoredAsUtf16WithTheirZeroAndReadBack) {
  const std::wstring texts[] = {
      L"", L"C:\\Program Files\\Corvelle",
      L"Mod\u00e8les de document \u00e0 \u00e9crire, \u0153uvre \u00ab\u00a0fran\u00e7aise\u00a0\u00bb",
      L"\u20ac \u4e2d \U0001F600",  // beyond Latin-1, a surrogate pair included
  };
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_, true));
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(testing::Message() << "length " << text.size());
    EXPECT_TRUE(registry.WriteString("Text", text));
    const TStoredValue stored = Stored(L"Text");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored.bytes, BytesOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
    EXPECT_TRUE(registry.ValueExists("Text"));
    EXPECT_EQ(registry.ReadString("Text"), text);
  }
}

TEST_F(RegistryTest, AnsiStringsAreStoredAsEightBitTextWithTheirZero) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_, true));
  EXPECT_TRUE(registry.WriteAnsiString("Version", "5.0.0.12"));
  EXPECT_TRUE(registry.WriteAnsiString("Empty", ""));

  // Read through the 8-bit call, the value is the text and its zero; the UTF-16 reader gets the
  // same text back.
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
  char buffer[32] = {};
  DWORD type = REG_NONE;
  DWORD size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(opened, "Version", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  RegCloseKey(opened);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::string(buffer, size), std::string("5.0.0.12", 9));

  EXPECT_EQ(Stored(L"Version").type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(registry.ReadString("Version"), L"5.0.0.12");
  EXPECT_TRUE(registry.ValueExists("Empty"));
  EXPECT_EQ(registry.ReadString("Empty"), L"");
}

TEST_F(RegistryTest, ReadStringStopsAtTheFirstZeroAndCopesWithoutOne) {
  const std::wstring withZero(L"before\0after", 12);
  const std::wstring unterminated = L"no zero at the end";
  StoreRawValue(HKEY_CURRENT_USER, key_, L"WithZero", REG_SZ,
                BytesOf(withZero.data(), (withZero.size() + 1) * sizeof(wchar_t)));
  StoreRawValue(HKEY_CURRENT_USER, key_, L"Unterminated", REG_SZ,
                BytesOf(unterminated.data(), unterminated.size() * sizeof(wchar_t)));
  StoreRawValue(HKEY_CURRENT_USER, key_, L"NoBytes", REG_SZ, {});
  StoreRawValue(HKEY_CURRENT_USER, key_, L"NoBytesBinary", REG_BINARY, {});

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_, false));
  EXPECT_EQ(registry.ReadString("WithZero"), L"before");
  EXPECT_EQ(registry.ReadString("Unterminated"), unterminated);
  EXPECT_EQ(registry.ReadString("NoBytes"), L"");
  EXPECT_EQ(registry.ReadString("Missing"), L"");
  // A value without a single byte still exists.
  EXPECT_TRUE(registry.ValueExists("NoBytes"));
  EXPECT_TRUE(registry.ValueExists("NoBytesBinary"));
  EXPECT_FALSE(registry.ValueExists("Missing"));
}

TEST_F(RegistryTest, IntegersAreStoredAsFourByteNumbersAndAnyNonZeroIsTrue) {
  const struct {
    std::uint32_t number;
    bool asBool;
  } cases[] = {{0, false}, {1, true}, {7, true}, {3072, true}, {0x100, true}, {0xFFFFFFFFu, true}};
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_, true));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "number " << c.number);
    EXPECT_TRUE(registry.WriteInteger("Number", c.number));
    const TStoredValue stored = Stored(L"Number");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    const DWORD expected = c.number;
    EXPECT_EQ(stored.bytes, BytesOf(&expected, 4));
    EXPECT_EQ(registry.ReadInteger("Number"), c.number);
    EXPECT_EQ(registry.ReadBool("Number"), c.asBool);
  }

  EXPECT_TRUE(registry.WriteBool("Ticked", true));
  EXPECT_TRUE(registry.WriteBool("Unticked", false));
  EXPECT_EQ(registry.ReadInteger("Ticked"), 1u);
  EXPECT_EQ(registry.ReadInteger("Unticked"), 0u);
  EXPECT_EQ(Stored(L"Unticked").type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(RegistryTest, IntegersReadFromOtherValueKinds) {
  const DWORD64 wide = 1;
  const BYTE oneByte = 9;
  StoreRawValue(HKEY_CURRENT_USER, key_, L"OneByte", REG_BINARY, {oneByte});
  StoreRawValue(HKEY_CURRENT_USER, key_, L"EightBytes", REG_QWORD, BytesOf(&wide, sizeof wide));

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(key_, false));
  EXPECT_EQ(registry.ReadInteger("OneByte"), 9u);
  // Too long for four bytes: read as 0, that is unticked.
  EXPECT_TRUE(registry.ValueExists("EightBytes"));
  EXPECT_EQ(registry.ReadInteger("EightBytes"), 0u);
  EXPECT_FALSE(registry.ReadBool("EightBytes"));
  EXPECT_EQ(registry.ReadInteger("Missing"), 0u);
}

// ---- The Windows code ----

TEST_F(RegistryTest, LastErrorIsTheWindowsCodeOfTheLatestCall) {
  const DWORD number = 7;
  const DWORD64 wide = 1;
  const std::wstring text = L"text";
  StoreRawValue(HKEY_CURRENT_USER, key_, L"Number", REG_DWORD, BytesOf(&number, sizeof number));
  StoreRawValue(HKEY_CURRENT_USER, key_, L"EightBytes", REG_QWORD, BytesOf(&wide, sizeof wide));
  StoreRawValue(HKEY_CURRENT_USER, key_, L"Text", REG_SZ, BytesOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
  StoreRawValue(HKEY_CURRENT_USER, key_, L"NoBytes", REG_SZ, {});
  const std::string missingKey = key_ + "\\Missing";

  enum class TKeyState { kNone, kOpen };
  const struct {
    const char* what;
    TKeyState keyState;
    std::function<void(TRegistry&)> call;
    DWORD code;
  } cases[] = {
      {"opening a missing key", TKeyState::kNone, [&](TRegistry& r) { r.OpenKey(missingKey, false); },
       ERROR_FILE_NOT_FOUND},
      {"opening an existing key", TKeyState::kNone, [&](TRegistry& r) { r.OpenKey(key_, false); }, ERROR_SUCCESS},
      {"creating a key", TKeyState::kNone, [&](TRegistry& r) { r.OpenKey(key_ + "\\New", true); }, ERROR_SUCCESS},
      {"asking for a missing key", TKeyState::kOpen, [&](TRegistry& r) { r.KeyExists(missingKey); },
       ERROR_FILE_NOT_FOUND},
      {"asking for an existing key", TKeyState::kOpen, [&](TRegistry& r) { r.KeyExists(key_); }, ERROR_SUCCESS},

      {"ValueExists without a key", TKeyState::kNone, [](TRegistry& r) { r.ValueExists("Number"); },
       ERROR_INVALID_HANDLE},
      {"ReadString without a key", TKeyState::kNone, [](TRegistry& r) { r.ReadString("Text"); }, ERROR_INVALID_HANDLE},
      {"ReadInteger without a key", TKeyState::kNone, [](TRegistry& r) { r.ReadInteger("Number"); },
       ERROR_INVALID_HANDLE},
      {"ReadBool without a key", TKeyState::kNone, [](TRegistry& r) { r.ReadBool("Number"); }, ERROR_INVALID_HANDLE},
      {"WriteString without a key", TKeyState::kNone, [](TRegistry& r) { r.WriteString("Text", L"x"); },
       ERROR_INVALID_HANDLE},
      {"WriteAnsiString without a key", TKeyState::kNone, [](TRegistry& r) { r.WriteAnsiString("Text", "x"); },
       ERROR_INVALID_HANDLE},
      {"WriteInteger without a key", TKeyState::kNone, [](TRegistry& r) { r.WriteInteger("Number", 1); },
       ERROR_INVALID_HANDLE},
      {"WriteBool without a key", TKeyState::kNone, [](TRegistry& r) { r.WriteBool("Number", true); },
       ERROR_INVALID_HANDLE},

      {"ValueExists of a missing value", TKeyState::kOpen, [](TRegistry& r) { r.ValueExists("Missing"); },
       ERROR_FILE_NOT_FOUND},
      {"ReadString of a missing value", TKeyState::kOpen, [](TRegistry& r) { r.ReadString("Missing"); },
       ERROR_FILE_NOT_FOUND},
      {"ReadInteger of a missing value", TKeyState::kOpen, [](TRegistry& r) { r.ReadInteger("Missing"); },
       ERROR_FILE_NOT_FOUND},
      {"ReadInteger of a number too long", TKeyState::kOpen, [](TRegistry& r) { r.ReadInteger("EightBytes"); },
       ERROR_MORE_DATA},

      {"ValueExists", TKeyState::kOpen, [](TRegistry& r) { r.ValueExists("Number"); }, ERROR_SUCCESS},
      {"ReadString", TKeyState::kOpen, [](TRegistry& r) { r.ReadString("Text"); }, ERROR_SUCCESS},
      {"ReadString of a value without bytes", TKeyState::kOpen, [](TRegistry& r) { r.ReadString("NoBytes"); },
       ERROR_SUCCESS},
      {"ReadInteger", TKeyState::kOpen, [](TRegistry& r) { r.ReadInteger("Number"); }, ERROR_SUCCESS},
      {"ReadBool", TKeyState::kOpen, [](TRegistry& r) { r.ReadBool("Number"); }, ERROR_SUCCESS},
      {"WriteString", TKeyState::kOpen, [](TRegistry& r) { r.WriteString("Written", L"x"); }, ERROR_SUCCESS},
      {"WriteAnsiString", TKeyState::kOpen, [](TRegistry& r) { r.WriteAnsiString("Written", "x"); }, ERROR_SUCCESS},
      {"WriteInteger", TKeyState::kOpen, [](TRegistry& r) { r.WriteInteger("Written", 1); }, ERROR_SUCCESS},
      {"WriteBool", TKeyState::kOpen, [](TRegistry& r) { r.WriteBool("Written", false); }, ERROR_SUCCESS},
  };

  TRegistry registry;
  EXPECT_EQ(registry.LastError(), static_cast<std::uint32_t>(ERROR_SUCCESS));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.keyState == TKeyState::kOpen) {
      ASSERT_TRUE(registry.OpenKey(key_, false));
    } else {
      registry.CloseKey();
    }
    // A code other than the one expected first, so that a call which forgets to keep its own
    // code shows.
    registry.KeyExists(c.code == ERROR_SUCCESS ? missingKey : key_);
    ASSERT_NE(registry.LastError(), static_cast<std::uint32_t>(c.code));

    c.call(registry);
    EXPECT_EQ(registry.LastError(), static_cast<std::uint32_t>(c.code));
  }

  // Closing the key and choosing a root ask Windows nothing and leave the code as it was.
  ASSERT_TRUE(registry.OpenKey(key_, false));
  registry.ValueExists("Missing");
  registry.CloseKey();
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  EXPECT_EQ(registry.LastError(), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
