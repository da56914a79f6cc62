// The registry accessor: a root key, at most one open key under it, and its values read and written.
#include "base/registry.h"

#include <cassert>
#include <limits>
#include <vector>

#include "base/utf_text.h"

namespace {

// Asks for the size in bytes of the open key's value `name` and returns Windows' code;
// ERROR_INVALID_HANDLE when no key is open. The 8-bit call reports a string's size in bytes of
// its 8-bit form, the UTF-16 call in bytes of UTF-16: either is at least the string's length in
// code units, terminating zero included.
LONG QueryDataSize(HKEY key, const std::string& name, DWORD& size) {
  size = 0;
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  return RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, &size);
}

DWORD ByteCount(std::size_t bytes) {
  assert(bytes <= std::numeric_limits<DWORD>::max());
  return static_cast<DWORD>(bytes);
}

}  // namespace

bool TRegistry::Record(LONG result) const {
  lastError_ = static_cast<std::uint32_t>(result);
  return result == ERROR_SUCCESS;
}

void TRegistry::SetRootKey(HKEY root) {
  if (root == root_) return;
  root_ = root;
  CloseKey();
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  // The old key goes first: a key that cannot be opened must not leave writes going to the
  // previous one.
  CloseKey();
  HKEY opened = nullptr;
  LONG result;
  if (canCreate) {
    result = RegCreateKeyExA(root_, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                             nullptr);
  } else {
    result = RegOpenKeyExA(root_, key.c_str(), 0, KEY_ALL_ACCESS, &opened);
  }
  if (!Record(result)) return false;
  key_.Reset(opened);
  return true;
}

bool TRegistry::KeyExists(const std::string& key) const {
  HKEY opened = nullptr;
  if (!Record(RegOpenKeyExA(root_, key.c_str(), 0, KEY_ALL_ACCESS, &opened))) return false;
  const TRegKeyHandle closesAtOnce(opened);
  return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
  DWORD size = 0;
  return Record(QueryDataSize(key_.Get(), name, size));
}

std::wstring TRegistry::ReadString(const std::string& name) const {
  DWORD size = 0;
  if (!Record(QueryDataSize(key_.Get(), name, size)) || size == 0) return std::wstring();
  // One code unit per reported byte is always room enough; a failed read leaves the buffer
  // zero, which reads as the empty string.
  std::vector<wchar_t> buffer(size, L'\0');
  DWORD bytes = ByteCount(buffer.size() * sizeof(wchar_t));
  Record(RegQueryValueExW(key_.Get(), Utf8ToWide(name).c_str(), nullptr, nullptr,
                          reinterpret_cast<BYTE*>(buffer.data()), &bytes));
  std::wstring value(buffer.data(), buffer.size());
  const std::size_t zero = value.find(L'\0');
  if (zero != std::wstring::npos) value.resize(zero);
  return value;
}

std::uint32_t TRegistry::ReadInteger(const std::string& name) const {
  if (!key_.Valid()) {
    Record(ERROR_INVALID_HANDLE);
    return 0;
  }
  DWORD value = 0;
  DWORD bytes = sizeof value;
  if (!Record(RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes))) {
    return 0;
  }
  return value;
}

bool TRegistry::WriteString(const std::string& name, const std::wstring& value) {
  if (!key_.Valid()) return Record(ERROR_INVALID_HANDLE);
  return Record(RegSetValueExW(key_.Get(), Utf8ToWide(name).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(value.c_str()),
                               ByteCount((value.size() + 1) * sizeof(wchar_t))));
}

bool TRegistry::WriteAnsiString(const std::string& name, const std::string& value) {
  if (!key_.Valid()) return Record(ERROR_INVALID_HANDLE);
  return Record(RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               ByteCount(value.size() + 1)));
}

bool TRegistry::WriteInteger(const std::string& name, std::uint32_t value) {
  if (!key_.Valid()) return Record(ERROR_INVALID_HANDLE);
  const DWORD number = value;
  return Record(
      RegSetValueExA(key_.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number));
}
