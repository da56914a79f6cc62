// An ordered list of 8-bit (UTF-8) text lines, with the text-file format of the setup's logs.
#include "toolkit/string_list.h"

#include <windows.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "toolkit/file_handle.h"
#include "toolkit/toolkit_error.h"
#include "toolkit/utf_text.h"

namespace {

constexpr char kLineBreak[] = "\r\n";
constexpr DWORD kReadChunk = 64 * 1024;

[[noreturn]] void ThrowTextFileError(const char* what, const std::wstring& path, DWORD windowsError) {
  throw ETextFileError(std::string(what) + " \"" + WideToUtf8(path) + "\"", windowsError);
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);

  std::vector<std::string> lines;
  std::size_t lineStart = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char ch = bytes[i];
    if (ch != '\r' && ch != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(bytes.substr(lineStart, i - lineStart));
    // CR LF is one break; a CR or an LF alone is one too.
    i += (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    lineStart = i;
  }
  if (lineStart < bytes.size()) lines.emplace_back(bytes.substr(lineStart));
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& line : lines) {
    bytes += line;
    bytes += kLineBreak;
  }
  return bytes;
}

void TStringList::Insert(std::size_t index, std::string line) {
  assert(index <= lines_.size());
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
}

void TStringList::Delete(std::size_t index) {
  assert(index < lines_.size());
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TStringList::Sort(TLineCompare compare) {
  std::stable_sort(lines_.begin(), lines_.end(),
                   [compare](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
}

std::optional<std::size_t> TStringList::IndexOf(const std::string& line, TLineCompare compare) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (compare(lines_[i], line) == 0) return i;
  }
  return std::nullopt;
}

void TStringList::LoadFromFile(const std::wstring& path) {
  const TFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowTextFileError("Cannot open file", path, GetLastError());

  // The whole file is read before the list changes, so a failed read leaves the lines as they were.
  std::string bytes;
  std::string chunk(kReadChunk, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), chunk.data(), kReadChunk, &got, nullptr)) {
      ThrowTextFileError("Cannot read file", path, GetLastError());
    }
    if (got == 0) break;
    bytes.append(chunk, 0, got);
  }
  lines_ = SplitTextLines(bytes);
}

void TStringList::SaveToFile(const std::wstring& path) const {
  const std::string bytes = JoinTextLines(lines_);
  const TFileHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) ThrowTextFileError("Cannot create file", path, GetLastError());

  // One write of all bytes. A write that Windows accepts but that stops short carries no Windows
  // error of its own: it is reported with code 0.
  if (bytes.size() > std::numeric_limits<DWORD>::max()) ThrowTextFileError("Cannot write file", path, 0);
  const auto size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), size, &written, nullptr)) {
    ThrowTextFileError("Cannot write file", path, GetLastError());
  }
  if (written != size) ThrowTextFileError("Cannot write file", path, 0);
}
