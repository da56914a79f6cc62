// Fuzz target of the payload's container walk: every record it accepts lies inside the
// container, the records follow one another in order, a complete walk covers the container to
// its last byte, and no accepted name leaves the folder it is installed into.
//
// Input: the inflated container itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "payload/container.h"

namespace {

// How Windows reads one part of a path, written here apart from the code under test: the part
// names a file of its folder only when it is not empty, holds no separator, drive or stream
// colon, wildcard, quote, pipe, angle bracket or control character, does not end in a dot or a
// blank (which Windows drops: "..", ". " and "a." are other names), and is not a device.
bool NamesAFileOfItsFolder(std::wstring_view part) {
  if (part.empty() || part.back() == L'.' || part.back() == L' ') return false;
  for (const wchar_t ch : part) {
    if (ch < 0x20) return false;
    switch (ch) {
      case L'\\':
      case L'/':
      case L':':
      case L'*':
      case L'?':
      case L'"':
      case L'<':
      case L'>':
      case L'|':
        return false;
      default:
        break;
    }
  }
  // A device: the stem before the first dot, blanks at its end dropped, in any case.
  std::wstring stem;
  for (const wchar_t ch : part) {
    if (ch == L'.') break;
    stem += (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - 32) : ch;
  }
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
    if (stem == device) return false;
  }
  if (stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT"))) {
    const wchar_t digit = stem[3];
    if ((digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3) return false;
  }
  return true;
}

bool StaysInside(std::wstring_view name) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find(L'\\', start);
    const std::wstring_view part =
        name.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start);
    if (!NamesAFileOfItsFolder(part)) return false;
    if (end == std::wstring_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TContainerContents contents = ReadContainer(data, size);
  const std::uint8_t* end = data + size;
  const std::uint8_t* next = data;  // no record's data may begin before the previous one's end
  for (const TAttachedFile& file : contents.Files) {
    if (file.Size < 0 || file.Data < next || file.Data > end) std::abort();
    if (static_cast<std::size_t>(end - file.Data) < static_cast<std::size_t>(file.Size)) std::abort();
    next = file.Data + file.Size;
    if (!StaysInside(file.Name)) std::abort();
  }
  // A walk that took every record ends at the container's last byte.
  if (contents.Complete && next != end && !(size == 0 && contents.Files.empty())) std::abort();
  return 0;
}
