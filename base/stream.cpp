// Byte streams in plain C++: the abstract stream and the streams over bytes in memory.
#include "base/stream.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <string>

#include "base/errors.h"

namespace {

constexpr std::int32_t kCopyPiece = 64 * 1024;
constexpr std::int32_t kLargestMemoryStream = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int64_t TStream::Size() {
  const std::int64_t position = Seek(0, TSeekOrigin::kCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::kEnd);
  Seek(position, TSeekOrigin::kBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int32_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::int32_t done = 0;
  // Some streams deliver less than asked before their end (an inflater between two pieces of
  // its source): read again until the stream gives nothing.
  while (done < count) {
    const std::int32_t got = Read(bytes + done, count - done);
    if (got <= 0) throw EReadError("stream read error");
    done += got;
  }
}

void TStream::WriteBuffer(const void* buffer, std::int32_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EIoError("stream write error", 0);
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  assert(count >= 0);
  if (count <= 0) return 0;
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(std::min<std::int64_t>(count, kCopyPiece)));
  for (std::int64_t left = count; left > 0;) {
    const auto size = static_cast<std::int32_t>(std::min<std::int64_t>(left, kCopyPiece));
    source.ReadBuffer(piece.data(), size);
    WriteBuffer(piece.data(), size);
    left -= size;
  }
  return count;
}

std::int32_t TCustomMemoryStream::Read(void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  const std::int32_t available = size_ - position_;
  const std::int32_t delivered = std::min(count, available);
  if (delivered <= 0) return 0;
  std::memcpy(buffer, memory_ + position_, static_cast<std::size_t>(delivered));
  position_ += delivered;
  return delivered;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = position_;
  if (origin == TSeekOrigin::kBeginning) base = 0;
  if (origin == TSeekOrigin::kEnd) base = size_;
  // Compared before adding, so that no offset can overflow the sum.
  if (offset <= -base) {
    position_ = 0;
  } else if (offset >= size_ - base) {
    position_ = size_;
  } else {
    position_ = static_cast<std::int32_t>(base + offset);
  }
  return position_;
}

void TCustomMemoryStream::SetPointer(const std::uint8_t* memory, std::int32_t size) {
  memory_ = memory;
  size_ = size;
  position_ = std::min(position_, size_);
}

std::int32_t TMemoryStream::Write(const void* buffer, std::int32_t count) {
  const std::int32_t position = CurrentPosition();
  const std::int32_t written = std::min(count, kLargestMemoryStream - position);
  if (written <= 0) return 0;
  const std::int32_t end = position + written;
  if (end > SizeInBytes()) SetSize(end);
  std::memcpy(bytes_.data() + position, buffer, static_cast<std::size_t>(written));
  SetCurrentPosition(end);
  return written;
}

void TMemoryStream::SetSize(std::int32_t size) {
  // resize grows the capacity by doubling, so a stream written piece by piece is copied a few
  // times only.
  bytes_.resize(static_cast<std::size_t>(std::max(size, 0)));
  SetPointer(Memory(), static_cast<std::int32_t>(bytes_.size()));
}
