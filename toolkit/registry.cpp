// The registry accessor: a root key, at most one open key under it, and its values read and written.
#include "toolkit/registry.h"

#include <cassert>
#include <limits>
#include <vector>

#include "toolkit/utf_text.h"

namespace {

// The size in bytes of the open key's value `name`, or -1 when it cannot be asked for. The
// 8-bit call reports a string's size in bytes of its 8-bit form, the UTF-16 call in bytes of
// UTF-16: either is at least the string's length in code units, terminating zero included.
std::int64_t DataSize(HKEY key, const std::string& name) {
  if (key == nullptr) return -1;
  DWORD size = 0;
  if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return -1;
  return size;
}

DWORD ByteCount(std::size_t bytes) {
  assert(bytes <= std::numeric_limits<DWORD>::max());
  return static_cast<DWORD>(bytes);
}

}  // namespace

TRegKeyHandle& TRegKeyHandle::operator=(TRegKeyHandle&& other) noexcept {
  if (this != &other) {
    Close();
    key_ = other.Release();
  }
  return *this;
}

void TRegKeyHandle::Close() {
  if (key_ == nullptr) return;
  const DWORD lastError = GetLastError();
  RegCloseKey(key_);
  SetLastError(lastError);
  key_ = nullptr;
}

HKEY TRegKeyHandle::Release() {
  HKEY key = key_;
  key_ = nullptr;
  return key;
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
    result = RegCreateKeyExA(root_, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &opened, nullptr);
  } else {
    result = RegOpenKeyExA(root_, key.c_str(), 0, KEY_ALL_ACCESS, &opened);
  }
  if (result != ERROR_SUCCESS) return false;
  key_ = TRegKeyHandle(opened);
  return true;
}

bool TRegistry::KeyExists(const std::string& key) const {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root_, key.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return false;
  TRegKeyHandle closesAtOnce(opened);
  return true;
}

bool TRegistry::ValueExists(const std::string& name) const { return DataSize(key_.Get(), name) >= 0; }

std::wstring TRegistry::ReadString(const std::string& name) const {
  const std::int64_t size = DataSize(key_.Get(), name);
  if (size <= 0) return std::wstring();
  // One code unit per reported byte is always room enough; a failed read leaves the buffer
  // zero, which reads as the empty string.
  std::vector<wchar_t> buffer(static_cast<std::size_t>(size), L'\0');
  DWORD bytes = ByteCount(buffer.size() * sizeof(wchar_t));
  RegQueryValueExW(key_.Get(), Utf8ToWide(name).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                   &bytes);
  std::wstring value(buffer.data(), buffer.size());
  const std::size_t zero = value.find(L'\0');
  if (zero != std::wstring::npos) value.resize(zero);
  return value;
}

std::uint32_t TRegistry::ReadInteger(const std::string& name) const {
  if (!key_.Valid()) return 0;
  DWORD value = 0;
  DWORD bytes = sizeof value;
  if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &bytes) !=
      ERROR_SUCCESS) {
    return 0;
  }
  return value;
}

bool TRegistry::WriteString(const std::string& name, const std::wstring& value) {
  if (!key_.Valid()) return false;
  return RegSetValueExW(key_.Get(), Utf8ToWide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        ByteCount((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool TRegistry::WriteAnsiString(const std::string& name, const std::string& value) {
  if (!key_.Valid()) return false;
  return RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        ByteCount(value.size() + 1)) == ERROR_SUCCESS;
}

bool TRegistry::WriteInteger(const std::string& name, std::uint32_t value) {
  if (!key_.Valid()) return false;
  const DWORD number = value;
  return RegSetValueExA(key_.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof number) == ERROR_SUCCESS;
}
