// Byte streams in plain C++: the abstract stream and the streams over bytes in memory.
#pragma once

#include <cstdint>
#include <vector>

// Where the offset of a seek counts from.
enum class TSeekOrigin : int {
  kBeginning = 0,
  kCurrent = 1,
  kEnd = 2,
};

// A sequence of bytes read and written at a position. A stream is never copied: readers hold it
// by reference.
class TStream {
 public:
  virtual ~TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to `count` bytes into `buffer` and moves on by as many. Returns the number
  // delivered: `count`, or fewer (down to 0) where the stream ends. A count of 0 or less reads
  // nothing and returns 0.
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;

  // Writes up to `count` bytes from `buffer` and moves on by as many. Returns the number
  // written; a read-only stream writes nothing and returns 0.
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;

  // Moves to `offset` counted from `origin` and returns the position reached, which each kind
  // of stream may bound (see the kinds).
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  // The current position: Seek(0, kCurrent).
  std::int64_t Position() { return Seek(0, TSeekOrigin::kCurrent); }
  // Seek(position, kBeginning).
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::kBeginning); }

  // The number of bytes in the stream. By default it seeks to the end to learn it and back to
  // where it was; streams that know their size answer without moving.
  virtual std::int64_t Size();

  // Reads exactly `count` bytes into `buffer`, in as many reads as the stream needs. Throws
  // EReadError when the stream ends first; the bytes delivered until then are in `buffer` and
  // the position is past them. A count of 0 reads nothing.
  void ReadBuffer(void* buffer, std::int32_t count);

  // Writes exactly `count` bytes from `buffer`. Throws EIoError (Windows code 0) when the
  // stream takes fewer; those it took stay written.
  void WriteBuffer(const void* buffer, std::int32_t count);

  // Copies exactly `count` bytes from the position of `source` to the position of this stream,
  // in pieces of at most 64 KiB, and returns `count`. A count of 0 copies nothing. Throws
  // EReadError when the source ends first and EIoError when this stream takes fewer bytes;
  // the pieces copied until then stay copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

 protected:
  TStream() = default;
};

// A stream over bytes in memory. Reads stop at the end; a seek never leaves the data: it stops
// at 0 and at the size.
class TCustomMemoryStream : public TStream {
 public:
  std::int32_t Read(void* buffer, std::int32_t count) override;
  // Moves to `offset` from `origin`, stopping at 0 and at the size; returns the position. An
  // origin outside the three reads as kCurrent.
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  // The size, without moving.
  std::int64_t Size() override { return size_; }

  // The first byte of the data (nullptr when there are none yet), valid until the stream grows.
  const std::uint8_t* Memory() const { return memory_; }
  // The number of bytes of data, as Size() without the virtual call.
  std::int32_t SizeInBytes() const { return size_; }

 protected:
  TCustomMemoryStream() = default;
  // The data the stream now reads; the position is kept, but never past the new end.
  void SetPointer(const std::uint8_t* memory, std::int32_t size);
  std::int32_t CurrentPosition() const { return position_; }
  void SetCurrentPosition(std::int32_t position) { position_ = position; }

 private:
  const std::uint8_t* memory_ = nullptr;
  std::int32_t size_ = 0;
  std::int32_t position_ = 0;
};

// A memory stream that owns its bytes and grows as it is written, up to 2 GiB - 1 bytes.
class TMemoryStream : public TCustomMemoryStream {
 public:
  TMemoryStream() = default;

  // Writes at the position, overwriting and then growing the data. Returns `count`, or fewer
  // when the stream would pass its largest size. Throws std::bad_alloc when there is no memory.
  std::int32_t Write(const void* buffer, std::int32_t count) override;

  // Cuts the data to `size` bytes or grows it with zero bytes; the position stays, but never
  // past the new end. A negative size counts as 0.
  void SetSize(std::int32_t size);
  // No data, position 0.
  void Clear() { SetSize(0); }

  // The first byte of the data, writable (nullptr when there are none), valid until the stream
  // grows.
  std::uint8_t* Memory() { return bytes_.empty() ? nullptr : bytes_.data(); }
  const std::uint8_t* Memory() const { return TCustomMemoryStream::Memory(); }

 private:
  std::vector<std::uint8_t> bytes_;
};
