// An ordered list of 8-bit (UTF-8) text lines, with the text-file format of the setup's logs.
#include "base/string_list.h"

#include <windows.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/handles.h"
#include "base/utf_text.h"

namespace {

constexpr DWORD kReadChunk = 64 * 1024;

[[noreturn]] void ThrowTextFileError(const char* what, const std::wstring& path, DWORD windowsError) {
  throw ETextFileError(std::string(what) + " \"" + WideToUtf8(path) + "\"", path, windowsError);
}

// The name a save writes its new text under before renaming it over `path`: the same name
// followed by ".new-" and the process id, e.g. "Install.log.new-1234".
std::wstring TemporaryName(const std::wstring& path) {
  return path + L".new-" + std::to_wstring(GetCurrentProcessId());
}

// The file a save writes before renaming it into place, created empty for this save alone when
// the object is made (a leftover of a process that had the same id is replaced). Unless it was
// renamed, it is closed and removed when the save ends, so a failed save leaves nothing behind;
// the Windows error of the failure survives the clean-up.
class TNewFile {
 public:
  explicit TNewFile(std::wstring path)
      : path_(std::move(path)),
        handle_(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)),
        created_(handle_.Valid()) {}
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;
  ~TNewFile() {
    handle_.Reset();
    if (!created_ || renamed_) return;
    const DWORD lastError = GetLastError();
    DeleteFileW(path_.c_str());  // not checked: nothing more can be done about a leftover
    SetLastError(lastError);
  }

  // False, with Windows' reason in GetLastError(), when the file could not be created.
  bool Created() const { return created_; }
  HANDLE Handle() const { return handle_.Get(); }
  const std::wstring& Path() const { return path_; }
  void Close() { handle_.Reset(); }
  // The file now carries the target's name and stays.
  void Renamed() { renamed_ = true; }

 private:
  // In this order: the handle is opened with the path, and tells whether the file was made.
  std::wstring path_;
  TFileHandle handle_;
  bool created_;
  bool renamed_ = false;
};

}  // namespace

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
  const TFileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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

// The new text is written beside the file and renamed over it only once it is complete (and,
// when it replaces a file, on the disk), so an earlier log is either replaced whole or left
// exactly as it was: a full disk, a locked file or a crash halfway never leaves it cut short.
// The rename is asked to reach the disk before it returns.
void TStringList::SaveToFile(const std::wstring& path) const {
  const std::string bytes = JoinTextLines(lines_);
  if (bytes.size() > std::numeric_limits<DWORD>::max()) ThrowTextFileError("Cannot write file", path, 0);

  // 1. Windows refuses to rename over a read-only file; Wine does not, and would replace it.
  //    Refused here as Windows refuses it, so the file is kept on either.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ThrowTextFileError("Cannot replace file", path, ERROR_ACCESS_DENIED);
  }

  // 2. The new file, in the same folder so that the rename stays on one disk. Its name carries
  //    this process's id, so no other setup running at the same time writes it too.
  TNewFile file(TemporaryName(path));
  if (!file.Created()) ThrowTextFileError("Cannot create file", path, GetLastError());

  // 3. All bytes, then onto the disk. A write that stops short (Wine on a full disk) is
  //    followed by one for the rest, which then gives the reason; a write that moves nothing
  //    without a reason is reported with code 0.
  const char* next = bytes.data();
  auto left = static_cast<DWORD>(bytes.size());
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(file.Handle(), next, left, &written, nullptr)) {
      ThrowTextFileError("Cannot write file", path, GetLastError());
    }
    if (written == 0 || written > left) ThrowTextFileError("Cannot write file", path, 0);
    next += written;
    left -= written;
  }
  // A file that replaces one reaches the disk before the rename, so that a crash leaves either
  // the old or the new text, never a short one. A file that replaces nothing has nothing to
  // lose: the flush, which makes Windows wait for the disk, is spared.
  const bool replaces = attributes != INVALID_FILE_ATTRIBUTES;
  if (replaces && !FlushFileBuffers(file.Handle())) ThrowTextFileError("Cannot write file", path, GetLastError());

  // 4. Closed first: Windows does not rename a file that is still open without sharing.
  file.Close();
  if (!MoveFileExW(file.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowTextFileError("Cannot replace file", path, GetLastError());
  }
  file.Renamed();
}
