// Fuzz target of the payload's inflation into one buffer: whatever the bytes, the buffer holds
// exactly what zlib's own inflation gives, never more than the limit, and a stream that fits is
// never refused.
//
// Input: two bytes that choose the output limit and the first estimate, then the zlib stream.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "payload/decompress_buffer.h"

namespace {

// zlib's own inflation of the whole stream, stopped once it has given more than `limit` bytes.
struct TReference {
  bool Complete = false;  // the stream ended and its check value matched
  std::vector<std::uint8_t> Bytes;
};

TReference ReferenceInflate(const std::uint8_t* input, std::size_t count, std::size_t limit) {
  TReference reference;
  z_stream stream = {};
  if (inflateInit(&stream) != Z_OK) std::abort();
  stream.next_in = const_cast<Bytef*>(input);
  stream.avail_in = static_cast<uInt>(count);
  std::uint8_t chunk[4096];
  for (;;) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    const int result = inflate(&stream, Z_NO_FLUSH);
    reference.Bytes.insert(reference.Bytes.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    if (reference.Bytes.size() > limit) break;
    if (result == Z_STREAM_END) {
      reference.Complete = true;
      break;
    }
    // Anything but progress with room to spare ends it: an error, or input run out.
    if (result != Z_OK || (stream.avail_out != 0 && stream.avail_in == 0)) break;
  }
  inflateEnd(&stream);
  return reference;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Limits from 1 byte to 64 KiB and the unlimited one, so that the limit is met often.
  const std::uint32_t limit = data[0] == 0xFF ? kMaxInflatedSize : 1u + data[0] * 257u;
  const std::uint32_t estimate = data[1] * 64u;
  const std::uint8_t* stream = data + 2;
  const std::size_t count = size - 2;

  const TInflatedBuffer inflated =
      DecompressBuffer(stream, static_cast<std::uint32_t>(count), estimate, TBufferHeap::Default(), limit);
  const TReference reference = ReferenceInflate(stream, count, limit);

  if (inflated.Result == TInflateResult::kComplete) {
    if (!reference.Complete || inflated.Length > limit || inflated.Length != reference.Bytes.size()) std::abort();
    if (inflated.Length != 0 && std::memcmp(inflated.Buffer.get(), reference.Bytes.data(), inflated.Length) != 0) {
      std::abort();
    }
  } else {
    if (inflated.Buffer != nullptr || inflated.Length != 0) std::abort();
    // A stream that zlib inflates whole within the limit is never refused.
    if (reference.Complete && count != 0) std::abort();
    // Refused as too large only once the stream has given the limit's worth of bytes: with the
    // buffer full, whatever comes next (more bytes or a damaged block) cannot fit.
    if (inflated.Result == TInflateResult::kTooLarge && reference.Bytes.size() < limit) std::abort();
  }
  return 0;
}
