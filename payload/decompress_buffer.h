// Inflates a whole zlib stream held in memory into one buffer sized exactly to its contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Where the output buffer's memory comes from. The default heap is the C runtime's; tests give
// their own to watch how often and how large the buffer is allocated.
class TBufferHeap {
 public:
  virtual ~TBufferHeap() = default;
  // Returns a block of `size` bytes, or nullptr when there is no memory for it.
  virtual void* Allocate(std::size_t size) = 0;
  // Resizes a block, keeping its contents up to the smaller size; nullptr when there is no
  // memory for it (the old block then stays valid).
  virtual void* Resize(void* block, std::size_t size) = 0;
  virtual void Release(void* block) = 0;

  static TBufferHeap& Default();
};

// Releases a buffer through the heap that made it.
class TBufferRelease {
 public:
  TBufferRelease() = default;
  explicit TBufferRelease(TBufferHeap* heap) : heap_(heap) {}
  void operator()(std::uint8_t* block) const {
    if (block != nullptr && heap_ != nullptr) heap_->Release(block);
  }

 private:
  TBufferHeap* heap_ = nullptr;
};

using THeapBuffer = std::unique_ptr<std::uint8_t[], TBufferRelease>;

// How a call of DecompressBuffer ended.
enum class TInflateResult {
  kComplete,        // the stream ended and its Adler-32 check matched
  kNeedDictionary,  // the stream asks for a preset dictionary, which the setup never uses
  kDataError,       // bad header, bad block or trailer mismatch
  kStreamError,     // zlib refused the stream record
  kMemoryError,     // zlib or the output buffer could not get memory
  kTruncated,       // the input ended before the stream did
  kEmptyInput,      // no input bytes at all
  kTooLarge,        // the output would pass the caller's limit
};

// The inflated data can never be larger than this unless the caller gives a smaller limit; a
// stream that tries is refused rather than allowed to take all the memory of the process.
inline constexpr std::uint32_t kMaxInflatedSize = 1u << 30;

// What a zlib result code (of inflateInit or inflate) means for the inflation, given the number
// of input bytes left unread. For Z_OK and Z_BUF_ERROR the output buffer is taken to have room
// left; with a full buffer the inflation is not over and the caller grows the buffer instead.
//   Z_STREAM_END                      kComplete (bytes after the stream are ignored)
//   Z_NEED_DICT                       kNeedDictionary
//   Z_DATA_ERROR                      kDataError
//   Z_MEM_ERROR                       kMemoryError
//   Z_OK, Z_BUF_ERROR, no input left  kTruncated: the input ran out before the stream did
//   Z_OK, Z_BUF_ERROR, input left     kDataError: zlib stopped with input and room to spare
//   Z_STREAM_ERROR, Z_VERSION_ERROR   kStreamError: zlib refused the stream record
//   and any other code                kStreamError
// Never kEmptyInput or kTooLarge, which only DecompressBuffer itself decides.
TInflateResult InflateResultOf(int zlibResult, std::uint32_t inputLeft);

struct TInflatedBuffer {
  TInflateResult Result = TInflateResult::kEmptyInput;
  THeapBuffer Buffer;        // the inflated bytes when Result is kComplete, else empty
  std::uint32_t Length = 0;  // number of inflated bytes when Result is kComplete, else 0
};

// Inflates the zlib stream of `inputCount` bytes at `input` (read in place, never changed).
// The buffer starts at `estimate` bytes, or at the input count rounded up to a multiple of 256
// when `estimate` is 0; whenever it fills up it grows by that rounded input count, and at the
// end it is shrunk to exactly the inflated length. With an estimate at least as large as the
// result there is one allocation, one pass and one shrink.
// The buffer never passes `limit` bytes: a larger estimate is cut to it, the last growth stops
// at it, and a stream whose output fills it and goes on is refused with kTooLarge. An output of
// exactly `limit` bytes completes.
// On any failure the zlib stream record is ended, the buffer is released and Result says why;
// the buffer is never grown after the failure shows.
TInflatedBuffer DecompressBuffer(const void* input, std::uint32_t inputCount, std::uint32_t estimate,
                                 TBufferHeap& heap = TBufferHeap::Default(), std::uint32_t limit = kMaxInflatedSize);
