// Inflates a whole zlib stream held in memory into one buffer sized exactly to its contents.
#include "payload/decompress_buffer.h"

#include <zlib.h>

#include <cstdlib>

#include "payload/inflater.h"

namespace {

class TRuntimeHeap final : public TBufferHeap {
 public:
  void* Allocate(std::size_t size) override { return std::malloc(size == 0 ? 1 : size); }
  void* Resize(void* block, std::size_t size) override { return std::realloc(block, size == 0 ? 1 : size); }
  void Release(void* block) override { std::free(block); }
};

}  // namespace

TBufferHeap& TBufferHeap::Default() {
  static TRuntimeHeap heap;
  return heap;
}

TInflateResult InflateResultOf(int zlibResult, std::uint32_t inputLeft) {
  switch (zlibResult) {
    case Z_STREAM_END:
      return TInflateResult::kComplete;
    case Z_NEED_DICT:
      return TInflateResult::kNeedDictionary;
    case Z_DATA_ERROR:
      return TInflateResult::kDataError;
    case Z_MEM_ERROR:
      return TInflateResult::kMemoryError;
    case Z_OK:
    case Z_BUF_ERROR:
      // Room was left in the buffer: either the input ran out first, or zlib stopped on input
      // it could not use.
      return inputLeft == 0 ? TInflateResult::kTruncated : TInflateResult::kDataError;
    default:
      // Z_STREAM_ERROR, Z_VERSION_ERROR, and codes inflate never gives (Z_ERRNO).
      return TInflateResult::kStreamError;
  }
}

TInflatedBuffer DecompressBuffer(const void* input, std::uint32_t inputCount, std::uint32_t estimate, TBufferHeap& heap,
                                 std::uint32_t limit) {
  TInflatedBuffer failed;
  // 1. The step by which the buffer grows: the input count rounded up to 256. An empty input
  //    gives a step of 0, which could never make room, so it is refused here.
  if (inputCount == 0 || input == nullptr) {
    failed.Result = TInflateResult::kEmptyInput;
    return failed;
  }
  const std::uint64_t increment = (static_cast<std::uint64_t>(inputCount) + 255) / 256 * 256;

  // 2. The first capacity: the caller's estimate, else one step, never past the limit.
  std::uint64_t capacity = estimate != 0 ? estimate : increment;
  if (capacity > limit) capacity = limit;
  THeapBuffer buffer(static_cast<std::uint8_t*>(heap.Allocate(static_cast<std::size_t>(capacity))),
                     TBufferRelease(&heap));
  if (!buffer) {
    failed.Result = TInflateResult::kMemoryError;
    return failed;
  }

  // 3. A fresh stream record over the whole input and the whole buffer.
  TInflater inflater;
  z_stream& stream = inflater.Stream();
  stream.next_in = static_cast<Bytef*>(const_cast<void*>(input));  // zlib never writes through it
  stream.avail_in = inputCount;
  stream.next_out = buffer.get();
  stream.avail_out = static_cast<uInt>(capacity);
  if (const int started = inflater.Start(); started != Z_OK) {
    // zlib could not start: no memory, or a library it does not recognise.
    failed.Result = InflateResultOf(started, stream.avail_in);
    return failed;
  }

  // 4. Inflate; whenever the buffer is full and zlib could go on, grow it by one step, the last
  //    step stopping at the limit.
  int result = inflate(&stream, Z_NO_FLUSH);
  while (result != Z_STREAM_END) {
    const bool full = stream.avail_out == 0;
    if (!((result == Z_OK || result == Z_BUF_ERROR) && full)) {
      failed.Result = InflateResultOf(result, stream.avail_in);
      return failed;
    }
    if (capacity >= limit) {
      failed.Result = TInflateResult::kTooLarge;
      return failed;
    }
    const std::uint64_t grownCapacity = capacity + increment < limit ? capacity + increment : limit;
    auto* grown = static_cast<std::uint8_t*>(heap.Resize(buffer.get(), static_cast<std::size_t>(grownCapacity)));
    if (grown == nullptr) {
      failed.Result = TInflateResult::kMemoryError;
      return failed;
    }
    buffer.release();
    buffer.reset(grown);
    stream.next_out = grown + stream.total_out;
    stream.avail_out = static_cast<uInt>(grownCapacity - capacity);
    capacity = grownCapacity;
    result = inflate(&stream, Z_NO_FLUSH);
  }

  // 5. The record is ended by the inflater's owner; the buffer shrinks to the data.
  const auto length = static_cast<std::uint32_t>(stream.total_out);
  if (length != capacity) {
    auto* shrunk = static_cast<std::uint8_t*>(heap.Resize(buffer.get(), length));
    if (shrunk != nullptr) {  // a failed shrink leaves the larger block, which is still right
      buffer.release();
      buffer.reset(shrunk);
    }
  }
  TInflatedBuffer done;
  done.Result = TInflateResult::kComplete;
  done.Buffer = std::move(buffer);
  done.Length = length;
  return done;
}
