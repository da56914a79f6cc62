// The registry accessor: a root key, at most one open key under it, and its values read and written.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/handles.h"

// Reads and writes the values of one key at a time. Key names are 8-bit ASCII and always name a
// key under the root; value names are 8-bit ASCII too. Results come back as bools for whoever
// wants them, but the setup writes its settings without looking at them: a key that cannot be
// opened simply leaves the accessor without an open key, and every later value call fails. The
// Windows code of the latest call stays available in LastError().
class TRegistry {
 public:
  TRegistry() = default;
  explicit TRegistry(HKEY root) : root_(root) {}
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return root_; }

  // Makes `root` the key that later key names are under. Choosing another root closes the open
  // key; choosing the same root again changes nothing.
  void SetRootKey(HKEY root);

  // Closes the open key, then opens `key` under the root, creating it (and its missing parents)
  // when `canCreate` is set. An existing key is simply opened. Returns false, with no key open,
  // when Windows refuses.
  bool OpenKey(const std::string& key, bool canCreate);

  // True when `key` exists under the root and can be opened for full access; the key is closed
  // again at once and the open key is not touched.
  bool KeyExists(const std::string& key) const;

  // Closes the open key, if there is one.
  void CloseKey() { key_.Reset(); }

  bool HasOpenKey() const { return key_.Valid(); }

  // True when the open key holds a value called `name`, of any type.
  bool ValueExists(const std::string& name) const;

  // The string value `name` up to its first zero; the empty string when the value is missing,
  // empty or unreadable.
  std::wstring ReadString(const std::string& name) const;

  // The 4-byte number stored as `name`; 0 when the value is missing or does not fit in 4 bytes.
  std::uint32_t ReadInteger(const std::string& name) const;

  // True when ReadInteger(name) is not 0.
  bool ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }

  // Stores `value` as REG_SZ in UTF-16, terminating zero included. False when Windows refuses.
  bool WriteString(const std::string& name, const std::wstring& value);

  // Stores 8-bit `value` as REG_SZ through the 8-bit call, terminating zero included. False when
  // Windows refuses.
  bool WriteAnsiString(const std::string& name, const std::string& value);

  // Stores `value` as REG_DWORD. False when Windows refuses.
  bool WriteInteger(const std::string& name, std::uint32_t value);

  // Stores a check-box state as the REG_DWORD 1 or 0. False when Windows refuses.
  bool WriteBool(const std::string& name, bool value) { return WriteInteger(name, value ? 1 : 0); }

  // The Windows code of the latest OpenKey, KeyExists, value read or value write, unchanged:
  // ERROR_SUCCESS (0) after one that worked, ERROR_FILE_NOT_FOUND for a missing key or value,
  // ERROR_MORE_DATA for a number too long for 4 bytes, ERROR_INVALID_HANDLE for a value call
  // made without an open key. The registry functions return their code rather than setting
  // GetLastError(), so this is where it is kept. Choosing a root and closing the key do not
  // change it; it is ERROR_SUCCESS before the first call.
  std::uint32_t LastError() const { return lastError_; }

 private:
  // Keeps `result` as the latest code and tells whether the call worked.
  bool Record(LONG result) const;

  HKEY root_ = HKEY_CURRENT_USER;
  TRegKeyHandle key_;
  // Set by the reading calls too, which are const for their callers.
  mutable std::uint32_t lastError_ = ERROR_SUCCESS;
};
