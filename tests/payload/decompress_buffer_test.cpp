// Buffer inflation: sizing, growth in steps of the rounded input, the final shrink, the output
// limit, and failures with the result each zlib code maps to.
#include "payload/decompress_buffer.h"

#include <gtest/gtest.h>

#include "tests/payload/zlib_test_streams.h"

namespace {

std::string Inflated(const TInflatedBuffer& result) {
  return std::string(reinterpret_cast<const char*>(result.Buffer.get()), result.Length);
}

TEST(DecompressBufferTest, LargeEstimateAllocatesOnceAndShrinksOnce) {
  const std::string data = SampleText(2000);
  const std::string stream = ZlibStream(data);
  TRecordingHeap heap;
  const auto estimate = static_cast<std::uint32_t>(2 * data.size());
  TInflatedBuffer result = DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), estimate, heap);
  ASSERT_EQ(result.Result, TInflateResult::kComplete);
  EXPECT_EQ(Inflated(result), data);
  EXPECT_EQ(heap.Allocations, std::vector<std::size_t>{estimate});
  EXPECT_EQ(heap.Resizes, std::vector<std::size_t>{data.size()});
}

TEST(DecompressBufferTest, SmallOrMissingEstimateGrowsByTheRoundedInputCount) {
  const std::string data = SampleText(3000);
  const std::string stream = ZlibStream(data);
  const std::size_t increment = (stream.size() + 255) / 256 * 256;
  for (const std::uint32_t estimate : {0u, 1000u, 1u}) {
    TRecordingHeap heap;
    TInflatedBuffer result = DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), estimate, heap);
    ASSERT_EQ(result.Result, TInflateResult::kComplete) << estimate;
    EXPECT_EQ(Inflated(result), data);
    const std::size_t first = estimate == 0 ? increment : estimate;
    ASSERT_EQ(heap.Allocations, std::vector<std::size_t>{first});
    // Every enlargement adds one step; the last resize is the shrink to the exact length.
    ASSERT_GE(heap.Resizes.size(), 2u);
    for (std::size_t i = 0; i + 1 < heap.Resizes.size(); ++i) {
      EXPECT_EQ(heap.Resizes[i], first + (i + 1) * increment) << "estimate " << estimate << ", growth " << i;
    }
    EXPECT_LT(heap.Resizes[heap.Resizes.size() - 2] - increment, data.size());
    EXPECT_EQ(heap.Resizes.back(), data.size());
  }
}

TEST(DecompressBufferTest, ExactEstimateNeedsNoShrink) {
  const std::string data = SampleText(100);
  const std::string stream = ZlibStream(data);
  TRecordingHeap heap;
  TInflatedBuffer result = DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()),
                                            static_cast<std::uint32_t>(data.size()), heap);
  ASSERT_EQ(result.Result, TInflateResult::kComplete);
  EXPECT_EQ(Inflated(result), data);
  EXPECT_TRUE(heap.Resizes.empty());
}

TEST(DecompressBufferTest, AnEmptyStreamInflatesToNothing) {
  const std::string stream = ZlibStream("");
  TInflatedBuffer result = DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), 0);
  ASSERT_EQ(result.Result, TInflateResult::kComplete);
  EXPECT_EQ(result.Length, 0u);
}

struct TFailureCase {
  const char* label;
  std::string stream;
  std::uint32_t estimate;
  TInflateResult expected;
};

std::string WithByte(std::string stream, std::size_t at, unsigned char value) {
  stream[at] = static_cast<char>(value);
  return stream;
}

std::vector<TFailureCase> FailureCases() {
  const std::string good = ZlibStream(SampleText(500));
  const std::string dictionary = ZlibStream(
      "Monsieur, Madame, veuillez agr\xC3\xA9"
      "er",
      Z_BEST_COMPRESSION,
      "Monsieur Madame veuillez agr\xC3\xA9"
      "er l'expression");
  std::string badTrailer = good;
  badTrailer.back() = static_cast<char>(badTrailer.back() ^ 0x01);
  return {
      {"preset dictionary", dictionary, 0, TInflateResult::kNeedDictionary},
      {"header check not divisible by 31", WithByte(good, 1, 0xDB), 0, TInflateResult::kDataError},
      {"compression method not deflate", WithByte(good, 0, 0x77), 0, TInflateResult::kDataError},
      // 78 01, then a first block of the reserved type 3.
      {"bad block type", std::string("\x78\x01\x07\x00\x00\x00", 6), 0, TInflateResult::kDataError},
      {"trailer mismatch", badTrailer, 0, TInflateResult::kDataError},
      {"trailer mismatch, large estimate", badTrailer, 1u << 20, TInflateResult::kDataError},
      {"truncated in the middle", good.substr(0, good.size() / 2), 0, TInflateResult::kTruncated},
      {"truncated, large estimate", good.substr(0, good.size() / 2), 1u << 20, TInflateResult::kTruncated},
      {"truncated in the trailer", good.substr(0, good.size() - 2), 1u << 20, TInflateResult::kTruncated},
      {"header only", good.substr(0, 2), 0, TInflateResult::kTruncated},
      {"one byte", good.substr(0, 1), 0, TInflateResult::kTruncated},
  };
}

TEST(DecompressBufferTest, EveryFailureReturnsNoBufferAndReleasesItsMemory) {
  for (const TFailureCase& c : FailureCases()) {
    TRecordingHeap heap;
    TInflatedBuffer result =
        DecompressBuffer(c.stream.data(), static_cast<std::uint32_t>(c.stream.size()), c.estimate, heap);
    EXPECT_EQ(result.Result, c.expected) << c.label;
    EXPECT_EQ(result.Buffer, nullptr) << c.label;
    EXPECT_EQ(result.Length, 0u) << c.label;
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.label;
    // A large estimate leaves room to spare: the failure shows without a single enlargement.
    if (c.estimate != 0) {
      EXPECT_TRUE(heap.Resizes.empty()) << c.label;
    }
  }
}

TEST(DecompressBufferTest, EmptyInputIsRefusedWithoutInflating) {
  TRecordingHeap heap;
  const char nothing = 0;
  for (const std::uint32_t estimate : {0u, 4096u}) {
    TInflatedBuffer result = DecompressBuffer(&nothing, 0, estimate, heap);
    EXPECT_EQ(result.Result, TInflateResult::kEmptyInput);
    EXPECT_EQ(result.Buffer, nullptr);
  }
  EXPECT_TRUE(heap.Allocations.empty());
}

TEST(DecompressBufferTest, MemoryRefusedWhileGrowingIsAFailure) {
  const std::string data = SampleText(3000);
  const std::string stream = ZlibStream(data);
  TRecordingHeap heap;
  heap.RefuseAbove = data.size() / 2;
  TInflatedBuffer result = DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), 0, heap);
  EXPECT_EQ(result.Result, TInflateResult::kMemoryError);
  EXPECT_EQ(result.Buffer, nullptr);
  EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// Every request the heap saw, allocations and resizes alike.
std::vector<std::size_t> Requests(const TRecordingHeap& heap) {
  std::vector<std::size_t> requests = heap.Allocations;
  requests.insert(requests.end(), heap.Resizes.begin(), heap.Resizes.end());
  return requests;
}

struct TLimitCase {
  const char* label;
  std::uint32_t estimate;
  std::uint32_t limit;
};

TEST(DecompressBufferTest, OutputPastTheLimitIsRefusedWithNoBufferLeft) {
  const std::string data = SampleText(3000);
  const std::string stream = ZlibStream(data);
  const auto size = static_cast<std::uint32_t>(data.size());
  const TLimitCase cases[] = {
      {"growing step by step up to the limit", 0, size - 1},
      {"an estimate past the limit", 4 * size, size - 1},
      {"a limit below one step", 0, 100},
      {"a limit of nothing", 0, 0},
  };
  for (const TLimitCase& c : cases) {
    TRecordingHeap heap;
    TInflatedBuffer result =
        DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), c.estimate, heap, c.limit);
    EXPECT_EQ(result.Result, TInflateResult::kTooLarge) << c.label;
    EXPECT_EQ(result.Buffer, nullptr) << c.label;
    EXPECT_EQ(result.Length, 0u) << c.label;
    EXPECT_EQ(heap.LiveBlocks(), 0u) << c.label;
    for (const std::size_t request : Requests(heap)) EXPECT_LE(request, c.limit) << c.label;
    // The buffer was filled right up to the limit before the stream was refused.
    EXPECT_EQ(Requests(heap).back(), c.limit) << c.label;
  }
}

TEST(DecompressBufferTest, AnEstimatePastTheLimitIsCutToTheLimit) {
  const std::string data = SampleText(2000);
  const std::string stream = ZlibStream(data);
  const auto limit = static_cast<std::uint32_t>(data.size() + 1000);
  TRecordingHeap heap;
  TInflatedBuffer result =
      DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), 4 * limit, heap, limit);
  ASSERT_EQ(result.Result, TInflateResult::kComplete);
  EXPECT_EQ(Inflated(result), data);
  EXPECT_EQ(heap.Allocations, std::vector<std::size_t>{limit});
  EXPECT_EQ(heap.Resizes, std::vector<std::size_t>{data.size()});
}

TEST(DecompressBufferTest, OutputOfExactlyTheLimitCompletes) {
  const std::string data = SampleText(3000);
  const std::string stream = ZlibStream(data);
  const auto size = static_cast<std::uint32_t>(data.size());
  // The limit lies between two steps, so the last growth has to stop at the limit itself.
  const std::size_t increment = (stream.size() + 255) / 256 * 256;
  ASSERT_NE(data.size() % increment, 0u);
  for (const std::uint32_t estimate : {0u, 1u, 1000u, size, 2 * size}) {
    TRecordingHeap heap;
    TInflatedBuffer result =
        DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), estimate, heap, size);
    ASSERT_EQ(result.Result, TInflateResult::kComplete) << estimate;
    EXPECT_EQ(Inflated(result), data) << estimate;
    for (const std::size_t request : Requests(heap)) EXPECT_LE(request, size) << estimate;
  }

  // Nothing fits a limit of nothing.
  const std::string empty = ZlibStream("");
  TInflatedBuffer nothing =
      DecompressBuffer(empty.data(), static_cast<std::uint32_t>(empty.size()), 0, TBufferHeap::Default(), 0);
  EXPECT_EQ(nothing.Result, TInflateResult::kComplete);
  EXPECT_EQ(nothing.Length, 0u);
}

struct TZlibCodeCase {
  const char* label;
  int code;
  TInflateResult withoutInputLeft;
  TInflateResult withInputLeft;
};

// Some of these DecompressBuffer never meets (inflate gives Z_STREAM_ERROR only for a damaged
// stream record, Z_VERSION_ERROR only when starting, Z_ERRNO never), so they are reached here.
TEST(InflateResultOfTest, MapsEveryZlibCode) {
  using enum TInflateResult;
  const TZlibCodeCase cases[] = {
      {"Z_STREAM_END", Z_STREAM_END, kComplete, kComplete},
      {"Z_OK", Z_OK, kTruncated, kDataError},
      {"Z_BUF_ERROR", Z_BUF_ERROR, kTruncated, kDataError},
      {"Z_NEED_DICT", Z_NEED_DICT, kNeedDictionary, kNeedDictionary},
      {"Z_DATA_ERROR", Z_DATA_ERROR, kDataError, kDataError},
      {"Z_MEM_ERROR", Z_MEM_ERROR, kMemoryError, kMemoryError},
      {"Z_STREAM_ERROR", Z_STREAM_ERROR, kStreamError, kStreamError},
      {"Z_VERSION_ERROR", Z_VERSION_ERROR, kStreamError, kStreamError},
      {"Z_ERRNO", Z_ERRNO, kStreamError, kStreamError},
      {"a code zlib does not have", 42, kStreamError, kStreamError},
  };
  for (const TZlibCodeCase& c : cases) {
    EXPECT_EQ(InflateResultOf(c.code, 0), c.withoutInputLeft) << c.label;
    EXPECT_EQ(InflateResultOf(c.code, 1), c.withInputLeft) << c.label;
    EXPECT_EQ(InflateResultOf(c.code, 0xFFFFFFFFu), c.withInputLeft) << c.label;
  }
}

}  // namespace
