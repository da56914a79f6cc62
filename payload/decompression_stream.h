// An inflating read stream: a zlib stream read from another stream, one piece at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/stream.h"
#include "payload/decompress_buffer.h"
#include "payload/inflater.h"

// What the zlib streams share: the stream the compressed bytes come from and the zlib record.
class TCustomZStream : public TStream {
 public:
  // The compressed bytes are read from the source in pieces of this size.
  static constexpr std::int32_t kInBufferSize = 65536;

 protected:
  // Takes the source's current position as that of the first compressed byte; no input yet.
  explicit TCustomZStream(TStream& source);

  TStream& SourceStream;                     // borrowed: the source outlives this stream
  std::int32_t SourcePos;                    // where in the source the next compressed byte lies
  TInflater Engine;                          // the zlib record; its input cursor points into InBuffer
  std::unique_ptr<std::uint8_t[]> InBuffer;  // kInBufferSize bytes read from the source
};

// Reads the inflated bytes of the zlib stream (zlib header, default window) that starts at the
// source's position when this stream is made. Only reading and moving forward are possible:
// the stream does not know its length, and going back means starting again from the beginning.
// The source is read only as far as the inflation needs, and never changed or closed.
class TZDecompressionStream : public TCustomZStream {
 public:
  // Starts the zlib record. When zlib cannot start (no memory), every read delivers nothing and
  // Finished() says why.
  explicit TZDecompressionStream(TStream& source);

  // Inflates up to `count` bytes into `buffer`, reading the source on from where this stream
  // left it (moving the source back there when someone else moved it). Returns the number of
  // bytes delivered: `count`, or fewer when the source ran out (a later read tries the source
  // again) or the inflation is over for good: the zlib stream ended or is damaged, or zlib
  // could not start (see Finished). Once over, reads deliver nothing until a rewind; zlib is
  // never asked again with nothing changed, so a read always ends.
  std::int32_t Read(void* buffer, std::int32_t count) override;

  // Writes nothing: returns 0.
  std::int32_t Write(const void* buffer, std::int32_t count) override;

  // Moves through the inflated bytes and returns the position reached (the number of bytes
  // delivered since the start or the last rewind):
  //   offset 0 from kBeginning         rewinds: the inflation starts again from position 0 of
  //                                    the source, whatever position it started from;
  //   offset >= 0 from kCurrent, or    moves forward by reading and dropping the bytes in
  //   offset > position from kBeginning  between; throws EReadError when the inflated bytes end
  //                                    first (the position is then where they ended);
  //   anything else                    changes nothing (no way back short of a rewind, and no
  //                                    end to count from).
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

  // The stream does not know its length: the size is the position.
  std::int64_t Size() override { return position_; }

  // Why the inflation is over for good: kComplete when the zlib stream ended (its check value
  // matched), kDataError, kNeedDictionary, kMemoryError or kStreamError as zlib said. Nothing
  // while it may go on, including after the source ran out.
  std::optional<TInflateResult> Finished() const { return finished_; }

 private:
  bool ReadSource();
  void Rewind();
  void Skip(std::int64_t count);

  std::optional<TInflateResult> finished_;
  std::int64_t position_ = 0;  // bytes delivered; zlib's own count stops at 4 GiB on Windows
};
