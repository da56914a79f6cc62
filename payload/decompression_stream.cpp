// An inflating read stream: a zlib stream read from another stream, one piece at a time.
#include "payload/decompression_stream.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kLargestSourcePosition = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSkipPiece = 4096;

std::int32_t SourcePosition(TStream& source) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(source.Position(), 0, kLargestSourcePosition));
}

}  // namespace

TCustomZStream::TCustomZStream(TStream& source)
    : SourceStream(source), SourcePos(SourcePosition(source)), InBuffer(new std::uint8_t[kInBufferSize]) {
  Engine.Stream().next_in = InBuffer.get();
  Engine.Stream().avail_in = 0;
}

TZDecompressionStream::TZDecompressionStream(TStream& source) : TCustomZStream(source) {
  const int started = Engine.Start();
  if (started != Z_OK) finished_ = InflateResultOf(started, 0);
}

// Fills InBuffer with the next compressed bytes, read from SourcePos on. False when the source
// gives nothing (its end, or the largest position a source may have).
bool TZDecompressionStream::ReadSource() {
  const std::int32_t room = std::min(kInBufferSize, kLargestSourcePosition - SourcePos);
  const std::int32_t got = room > 0 ? SourceStream.Read(InBuffer.get(), room) : 0;
  if (got <= 0) return false;
  z_stream& engine = Engine.Stream();
  engine.next_in = InBuffer.get();
  engine.avail_in = static_cast<uInt>(got);
  SourcePos = SourcePosition(SourceStream);
  return true;
}

std::int32_t TZDecompressionStream::Read(void* buffer, std::int32_t count) {
  if (count <= 0 || finished_) return 0;
  z_stream& engine = Engine.Stream();
  engine.next_out = static_cast<Bytef*>(buffer);
  engine.avail_out = static_cast<uInt>(count);
  // The source may be shared with a reader that moved it since.
  if (SourceStream.Position() != SourcePos) SourceStream.SetPosition(SourcePos);

  while (engine.avail_out > 0) {
    if (engine.avail_in == 0 && !ReadSource()) break;
    const uInt inputBefore = engine.avail_in;
    const uInt roomBefore = engine.avail_out;
    const int result = inflate(&engine, Z_NO_FLUSH);
    position_ += roomBefore - engine.avail_out;
    // With input and room both given, zlib either moves on or has said its last word: the end
    // of the stream, damage, a dictionary that will never come, no memory. Asking again with
    // nothing changed would give the same answer for ever.
    const bool movedOn = engine.avail_in != inputBefore || engine.avail_out != roomBefore;
    if (result == Z_STREAM_END || !((result == Z_OK || result == Z_BUF_ERROR) && movedOn)) {
      finished_ = InflateResultOf(result, engine.avail_in);
      break;
    }
  }
  return count - static_cast<std::int32_t>(engine.avail_out);
}

std::int32_t TZDecompressionStream::Write(const void*, std::int32_t) { return 0; }

// Starts the inflation again from position 0 of the source, with nothing read yet.
void TZDecompressionStream::Rewind() {
  z_stream& engine = Engine.Stream();
  if (Engine.Started()) {
    inflateReset(&engine);
    finished_.reset();
  }
  engine.next_in = InBuffer.get();
  engine.avail_in = 0;
  SourceStream.SetPosition(0);
  SourcePos = 0;
  position_ = 0;
}

// Reads and drops `count` inflated bytes; EReadError when they end first.
void TZDecompressionStream::Skip(std::int64_t count) {
  std::uint8_t scratch[kSkipPiece];
  for (; count >= kSkipPiece; count -= kSkipPiece) ReadBuffer(scratch, kSkipPiece);
  if (count > 0) ReadBuffer(scratch, static_cast<std::int32_t>(count));
}

std::int64_t TZDecompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (origin == TSeekOrigin::kBeginning && offset == 0) {
    Rewind();
  } else if (origin == TSeekOrigin::kCurrent && offset >= 0) {
    Skip(offset);
  } else if (origin == TSeekOrigin::kBeginning && offset > position_) {
    Skip(offset - position_);
  }
  return position_;
}
