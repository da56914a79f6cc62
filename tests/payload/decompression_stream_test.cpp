// The inflating read stream: reads in any pieces, rewinds to the start of its source, moves
// forward exactly, and always stops at the end of the data, on damage and when the source ends.
#include "payload/decompression_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "tests/payload/zlib_test_streams.h"

namespace {

// Bytes that do not compress, so the zlib stream is larger than one 64 KiB piece of source.
std::string Noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 2463534242u;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

void Fill(TMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  stream.SetPosition(0);
}

// Reads until the stream delivers nothing, in pieces of the given sizes taken in turn.
std::string ReadAll(TStream& stream, const std::vector<std::int32_t>& pieces) {
  std::string all;
  for (std::size_t i = 0;; ++i) {
    std::string piece(static_cast<std::size_t>(pieces[i % pieces.size()]), '\0');
    const std::int32_t got = stream.Read(piece.data(), static_cast<std::int32_t>(piece.size()));
    all.append(piece, 0, static_cast<std::size_t>(got));
    if (got == 0) return all;
  }
}

std::string ReadSome(TStream& stream, std::size_t count) {
  std::string bytes(count, '\0');
  bytes.resize(static_cast<std::size_t>(stream.Read(bytes.data(), static_cast<std::int32_t>(count))));
  return bytes;
}

// A stream that delivers at most five bytes a read.
class TTrickleStream final : public TStream {
 public:
  explicit TTrickleStream(const std::string& bytes) { Fill(inner_, bytes); }
  std::int32_t Read(void* buffer, std::int32_t count) override { return inner_.Read(buffer, count < 5 ? count : 5); }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }

 private:
  TMemoryStream inner_;
};

class DecompressionStreamTest : public testing::Test {
 protected:
  void SetUp() override { Fill(source_, compressed_); }

  // Half noise, half text: about 120 KB of zlib stream, 240 KB inflated.
  static inline const std::string data_ = Noise(120'000) + SampleText(4000);
  static inline const std::string compressed_ = ZlibStream(data_);
  TMemoryStream source_;
};

TEST_F(DecompressionStreamTest, ReadsTheInflatedBytesInPiecesOfAnySize) {
  ASSERT_GT(compressed_.size(), 2u * TCustomZStream::kInBufferSize);
  const std::vector<std::vector<std::int32_t>> pieceSizes = {
      {1}, {7, 4093, 65537, 3}, {1 << 20}, {static_cast<std::int32_t>(data_.size())}};
  for (const auto& pieces : pieceSizes) {
    source_.SetPosition(0);
    TZDecompressionStream stream(source_);
    char nothing = 'x';
    EXPECT_EQ(stream.Read(&nothing, 0), 0);
    EXPECT_EQ(stream.Read(&nothing, -5), 0);
    EXPECT_EQ(nothing, 'x');
    EXPECT_EQ(ReadAll(stream, pieces), data_) << "first piece " << pieces[0];
    EXPECT_EQ(stream.Finished(), TInflateResult::kComplete);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(data_.size()));
  }
  // A source that hands over a few bytes at a time gives the same bytes.
  TTrickleStream trickle(ZlibStream(SampleText(300)));
  TZDecompressionStream stream(trickle);
  EXPECT_EQ(ReadAll(stream, {1000}), SampleText(300));
}

TEST_F(DecompressionStreamTest, StartsWhereTheSourceStandsAndGoesBackThereWhenMoved) {
  const std::string prefix = "not zlib at all";
  Fill(source_, prefix + compressed_);
  source_.SetPosition(static_cast<std::int64_t>(prefix.size()));
  TZDecompressionStream stream(source_);
  // Its size is its position, found without a rewind to the start of the source.
  EXPECT_EQ(stream.Size(), 0);
  std::string read = ReadSome(stream, 100'000);
  // Someone else moves the source between two reads.
  source_.SetPosition(3);
  read += ReadAll(stream, {70'001});
  EXPECT_EQ(read, data_);
}

TEST_F(DecompressionStreamTest, RewindStartsAgainFromTheStartOfTheSource) {
  // Over a source standing at its end, there is nothing to read until the rewind.
  source_.Seek(0, TSeekOrigin::kEnd);
  TZDecompressionStream stream(source_);
  char byte = 0;
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_EQ(stream.Finished(), std::nullopt);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::kBeginning), 0);
  EXPECT_EQ(source_.Position(), 0);
  EXPECT_EQ(ReadSome(stream, 90'000), data_.substr(0, 90'000));

  // A rewind in the middle, and one after the end: the data again from the first byte.
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::kBeginning), 0);
  EXPECT_EQ(ReadAll(stream, {50'000}), data_);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::kBeginning), 0);
  EXPECT_EQ(stream.Finished(), std::nullopt);
  EXPECT_EQ(ReadAll(stream, {65'536}), data_);
}

TEST_F(DecompressionStreamTest, SeeksThatCannotMoveForwardChangeNothing) {
  const struct {
    std::int64_t offset;
    TSeekOrigin origin;
  } cases[] = {
      {0, TSeekOrigin::kCurrent},     {-1, TSeekOrigin::kCurrent},     {-1000, TSeekOrigin::kCurrent},
      {0, TSeekOrigin::kEnd},         {100, TSeekOrigin::kEnd},        {-5, TSeekOrigin::kEnd},
      {500, TSeekOrigin::kBeginning}, {1000, TSeekOrigin::kBeginning}, {-1, TSeekOrigin::kBeginning},
  };
  for (const auto& c : cases) {
    source_.SetPosition(0);
    TZDecompressionStream stream(source_);
    ASSERT_EQ(ReadSome(stream, 1000).size(), 1000u);
    const std::int64_t sourcePosition = source_.Position();
    EXPECT_EQ(stream.Seek(c.offset, c.origin), 1000) << c.offset << " from " << static_cast<int>(c.origin);
    EXPECT_EQ(stream.Size(), 1000);
    EXPECT_EQ(source_.Position(), sourcePosition);
    EXPECT_EQ(ReadSome(stream, 10), data_.substr(1000, 10)) << c.offset << " from " << static_cast<int>(c.origin);
  }
}

TEST_F(DecompressionStreamTest, ForwardSeeksSkipExactlyAndRaisePastTheEnd) {
  // Whole pieces of the 4 KiB scratch buffer, a remainder, and both.
  for (const std::int64_t distance : {1, 4095, 4096, 4097, 12288, 70'001}) {
    source_.SetPosition(0);
    TZDecompressionStream stream(source_);
    ASSERT_EQ(ReadSome(stream, 3).size(), 3u);
    EXPECT_EQ(stream.Seek(distance, TSeekOrigin::kCurrent), 3 + distance);
    EXPECT_EQ(ReadSome(stream, 5), data_.substr(static_cast<std::size_t>(3 + distance), 5)) << distance;
    // From the beginning: the distance from where it stands.
    const std::int64_t target = 2 * distance + 100;
    EXPECT_EQ(stream.Seek(target, TSeekOrigin::kBeginning), target);
    EXPECT_EQ(stream.Size(), target);
    EXPECT_EQ(ReadSome(stream, 5), data_.substr(static_cast<std::size_t>(target), 5)) << distance;
  }

  TZDecompressionStream stream(source_);
  stream.SetPosition(0);
  const auto size = static_cast<std::int64_t>(data_.size());
  EXPECT_THROW(stream.Seek(size + 1, TSeekOrigin::kBeginning), EReadError);
  EXPECT_EQ(stream.Position(), size);
  EXPECT_EQ(stream.Seek(0, TSeekOrigin::kBeginning), 0);
  EXPECT_EQ(stream.Seek(size, TSeekOrigin::kCurrent), size);
  EXPECT_THROW(stream.Seek(1, TSeekOrigin::kCurrent), EReadError);
}

TEST_F(DecompressionStreamTest, TheEndOfTheZlibStreamStopsTheRead) {
  // Bytes after the zlib stream are not inflated; the read ends with what the stream held.
  Fill(source_, compressed_ + "trailing bytes that are not zlib");
  TZDecompressionStream stream(source_);
  std::string buffer(data_.size() + 100, '\0');
  EXPECT_EQ(stream.Read(buffer.data(), static_cast<std::int32_t>(buffer.size())),
            static_cast<std::int32_t>(data_.size()));
  EXPECT_EQ(buffer.substr(0, data_.size()), data_);
  EXPECT_EQ(stream.Finished(), TInflateResult::kComplete);
  EXPECT_EQ(stream.Read(buffer.data(), 10), 0);
  EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(data_.size()));
}

TEST(DecompressionStreamFailures, DamageStopsTheReadWithWhatCameBefore) {
  const std::string text = SampleText(2000);
  const std::string good = ZlibStream(text);
  std::string badTrailer = good;
  badTrailer.back() = static_cast<char>(badTrailer.back() ^ 0x01);
  std::string badMiddle = good;
  badMiddle[good.size() / 2] = static_cast<char>(badMiddle[good.size() / 2] ^ 0x55);
  const struct {
    const char* what;
    std::string stream;
    TInflateResult expected;
    std::size_t atLeast;  // bytes of the text delivered before the damage shows
  } cases[] = {
      {"header check", std::string("\x78\xDB", 2) + good.substr(2), TInflateResult::kDataError, 0},
      {"reserved block type", std::string("\x78\x01\x07\x00\x00\x00", 6), TInflateResult::kDataError, 0},
      {"damage in the middle", badMiddle, TInflateResult::kDataError, 0},
      {"trailer mismatch", badTrailer, TInflateResult::kDataError, text.size()},
      {"preset dictionary", ZlibStream("Monsieur, Madame", Z_BEST_COMPRESSION, "Madame Monsieur"),
       TInflateResult::kNeedDictionary, 0},
  };
  for (const auto& c : cases) {
    TMemoryStream source;
    Fill(source, c.stream);
    TZDecompressionStream stream(source);
    const std::string read = ReadAll(stream, {4096});
    EXPECT_GE(read.size(), c.atLeast) << c.what;
    EXPECT_EQ(read.substr(0, c.atLeast), text.substr(0, c.atLeast)) << c.what;
    EXPECT_EQ(stream.Finished(), c.expected) << c.what;
    // Over for good: no further read asks zlib again.
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0) << c.what;
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(read.size())) << c.what;
  }
}

TEST(DecompressionStreamFailures, ASourceThatEndsEarlyGivesWhatItHeld) {
  const std::string text = SampleText(3000);
  const std::string good = ZlibStream(text);
  for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{2}, good.size() / 2, good.size() - 3}) {
    TMemoryStream source;
    Fill(source, good.substr(0, kept));
    TZDecompressionStream stream(source);
    std::string buffer(text.size(), '\0');
    const std::int32_t got = stream.Read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    // Cut inside the check value, every byte may be out with the stream not yet over.
    EXPECT_LE(got, static_cast<std::int32_t>(text.size())) << kept;
    EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(got)), text.substr(0, static_cast<std::size_t>(got)));
    EXPECT_EQ(stream.Read(buffer.data(), 10), 0) << kept;
    // Not over: the source may yet bring the rest, and then the read goes on from there.
    EXPECT_EQ(stream.Finished(), std::nullopt) << kept;
    source.Seek(0, TSeekOrigin::kEnd);
    source.WriteBuffer(good.data() + kept, static_cast<std::int32_t>(good.size() - kept));
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(got)) + ReadAll(stream, {4096}), text) << kept;
    EXPECT_EQ(stream.Finished(), TInflateResult::kComplete) << kept;
  }
}

TEST(DecompressionStreamFailures, WritesNothing) {
  TMemoryStream source;
  Fill(source, ZlibStream("abc"));
  TZDecompressionStream stream(source);
  EXPECT_EQ(stream.Write("xyz", 3), 0);
  EXPECT_EQ(source.Position(), 0);
  EXPECT_EQ(ReadAll(stream, {10}), "abc");
}

}  // namespace
