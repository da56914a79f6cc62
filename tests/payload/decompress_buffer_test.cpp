// Buffer inflation: sizing, growth in steps of the rounded input, the final shrink, and failures.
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
    TInflatedBuffer result =
        DecompressBuffer(stream.data(), static_cast<std::uint32_t>(stream.size()), estimate, heap);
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
  const std::string dictionary = ZlibStream("Monsieur, Madame, veuillez agr\xC3\xA9" "er", Z_BEST_COMPRESSION,
                                            "Monsieur Madame veuillez agr\xC3\xA9" "er l'expression");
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

}  // namespace
