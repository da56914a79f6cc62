// Reading a whole file into memory, refusing one larger than the caller can use.
#include "base/whole_file.h"

#include <algorithm>

#include "base/handles.h"

namespace {

// How much a read asks for at most: ReadFile counts in a DWORD.
constexpr std::size_t kLargestRead = 1u << 30;

std::optional<std::uint32_t> Refuse(std::string& bytes, std::uint32_t error) {
  bytes.clear();
  return error;
}

}  // namespace

std::optional<std::uint32_t> ReadWholeFile(HANDLE file, std::uint64_t largest, std::string& bytes) {
  bytes.clear();
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size)) return Refuse(bytes, GetLastError());
  if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > largest) {
    return Refuse(bytes, ERROR_FILE_TOO_LARGE);
  }
  // One byte more than the size, so that the end is seen by a read that returns nothing; a file
  // that grows meanwhile is read on, up to the limit.
  bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > largest) return Refuse(bytes, ERROR_FILE_TOO_LARGE);
      bytes.resize(
          static_cast<std::size_t>(std::min<std::uint64_t>(largest + 1, 2 * static_cast<std::uint64_t>(done))));
    }
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(bytes.size() - done, kLargestRead));
    if (!ReadFile(file, bytes.data() + done, wanted, &got, nullptr)) return Refuse(bytes, GetLastError());
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return std::nullopt;
}

std::optional<std::uint32_t> ReadWholeFile(const std::wstring& path, DWORD share, std::uint64_t largest,
                                           std::string& bytes) {
  const TFileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return Refuse(bytes, GetLastError());
  return ReadWholeFile(file.Get(), largest, bytes);
}
