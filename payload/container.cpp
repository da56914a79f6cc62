// The payload's container: the records that follow one another in the inflated payload.
#include "payload/container.h"

#include <cstring>

#include "base/file_names.h"
#include "base/utf_text.h"

namespace {

// A read position inside the container that cannot pass its end.
class TCursor {
 public:
  TCursor(const std::uint8_t* data, std::size_t length) : data_(data), left_(length) {}

  bool AtEnd() const { return left_ == 0; }
  std::size_t Left() const { return left_; }
  const std::uint8_t* Position() const { return data_; }

  // Takes `count` bytes, or returns nullptr and stays put when fewer are left.
  const std::uint8_t* Take(std::size_t count) {
    if (count > left_) return nullptr;
    const std::uint8_t* taken = data_;
    data_ += count;
    left_ -= count;
    return taken;
  }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

double LittleEndianDouble(const std::uint8_t* bytes) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Whether a file of that name, read as a path below the folder it is installed into, stays
// inside that folder and is the file it spells: every part between backslashes a plain name.
// Windows would take a colon as a drive or a file stream, a slash as a separator, a part of
// dots as the folder or a parent, an empty part (a leading or doubled backslash) as the root or
// the folder itself, a device name as the device, and would end the path at a U+0000 (which an
// over-long UTF-8 sequence decodes to).
bool StaysInsideFolder(std::wstring_view name) {
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find(L'\\', start);
    if (!IsPlainName(name.substr(start, end == std::wstring_view::npos ? end : end - start))) return false;
    if (end == std::wstring_view::npos) return true;
    start = end + 1;
  }
}

// Reads one record; false (cursor unchanged in meaning) when it does not fit in what is left.
bool ReadRecord(TCursor& cursor, TAttachedFile& file) {
  const std::uint8_t* nameLength = cursor.Take(1);
  if (nameLength == nullptr) return false;
  const std::uint8_t* name = cursor.Take(*nameLength);
  const std::uint8_t* time = name != nullptr ? cursor.Take(8) : nullptr;
  const std::uint8_t* size = time != nullptr ? cursor.Take(4) : nullptr;
  if (size == nullptr) return false;
  const auto byteCount = static_cast<std::int32_t>(LittleEndian32(size));
  if (byteCount < 0) return false;
  const std::uint8_t* data = cursor.Take(static_cast<std::size_t>(byteCount));
  if (data == nullptr) return false;

  file.Name = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(name), *nameLength));
  file.Time = LittleEndianDouble(time);
  file.Size = byteCount;
  file.Data = data;
  return true;
}

}  // namespace

TContainerContents ReadContainer(const std::uint8_t* data, std::size_t length) {
  TContainerContents contents;
  TCursor cursor(data, length);
  while (!cursor.AtEnd()) {
    TAttachedFile file;
    // The name is checked as the setup reads it: an over-long UTF-8 sequence may read as a dot
    // or a backslash. Whatever follows a refused record is not looked at: the payload is
    // refused as a whole.
    if (!ReadRecord(cursor, file) || !StaysInsideFolder(file.Name)) {
      contents.Complete = false;
      break;
    }
    contents.Files.push_back(std::move(file));
  }
  return contents;
}
