// An inflating read stream: a zlib stream read from another stream, one piece at a time.
#include "payload/decompression_stream.h"

#include <algorithm>
#include <cstring>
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
  std::memset(&Engine, 0, sizeof Engine);
  Engine.next_in = InBuffer.get();
  Engine.avail_in = 0;
}

TZDecompressionStream::TZDecompressionStream(TStream& source) : TCustomZStream(source) {
  const int started = inflateInit(&Engine);
  started_ = started == Z_OK;
  if (!started_) finished_ = InflateResultOf(started, 0);
}

TZDecompressionStream::~TZDecompressionStream() {
  if (started_) inflateEnd(&Engine);
}

// Fills InBuffer with the next compressed bytes, read from SourcePos on. False when the source
// gives nothing (its end, or the largest position a source may have).
bool TZDecompressionStream::ReadSource() {
  const std::int32_t room = std::min(kInBufferSize, kLargestSourcePosition - SourcePos);
  const std::int32_t got = room > 0 ? SourceStream.Read(InBuffer.get(), room) : 0;
  if (got <= 0) return false;
  Engine.next_in = InBuffer.get();
  Engine.avail_in = static_cast<uInt>(got);
  SourcePos = SourcePosition(SourceStream);
  return true;
}

std::int32_t TZDecompressionStream::Read(void* buffer, std::int32_t count) {
  if (count <= 0 || finished_) return 0;
  Engine.next_out = static_cast<Bytef*>(buffer);
  Engine.avail_out = static_cast<uInt>(count);
  // The source may be shared with a reader that moved it since.
  if (SourceStream.Position() != SourcePos) SourceStream.SetPosition(SourcePos);

  while (Engine.avail_out > 0) {
    if (Engine.avail_in == 0 && !ReadSource()) break;
    const uInt inputBefore = Engine.avail_in;
    const uInt roomBefore = Engine.avail_out;
    const int result = inflate(&Engine, Z_NO_FLUSH);
    position_ += roomBefore - Engine.avail_out;
    // With input and room both given, zlib either moves on or has said its last word: the end
    // of the stream, damage, a dictionary that will never come, no memory. Asking again with
    // nothing changed would give the same answer for ever.
    const bool movedOn = Engine.avail_in != inputBefore || Engine.avail_out != roomBefore;
    if (result == Z_STREAM_END || !((result == Z_OK || result == Z_BUF_ERROR) && movedOn)) {
      finished_ = InflateResultOf(result, Engine.avail_in);
      break;
    }
  }
  return count - static_cast<std::int32_t>(Engine.avail_out);
}

std::int32_t TZDecompressionStream::Write(const void*, std::int32_t) { return 0; }

// Starts the inflation again from position 0 of the source, with nothing read yet.
void TZDecompressionStream::Rewind() {
  if (started_) {
    inflateReset(&Engine);
    finished_.reset();
  }
  Engine.next_in = InBuffer.get();
  Engine.avail_in = 0;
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
