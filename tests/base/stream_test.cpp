// Streams: the exact read and the copy that raise when bytes are missing, and memory streams
// whose seeks stay inside the data.
#include "base/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "base/errors.h"

namespace {

void Fill(TMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  stream.SetPosition(0);
}

std::string Contents(const TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.SizeInBytes()));
}

// Bytes that differ from one offset to the next over long runs.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

// A stream that delivers at most three bytes a read, like a pipe or an inflater between two
// pieces of its source, and that leaves Size to TStream (it seeks to learn it).
class TTrickleStream final : public TStream {
 public:
  explicit TTrickleStream(const std::string& bytes) { Fill(inner_, bytes); }
  std::int32_t Read(void* buffer, std::int32_t count) override { return inner_.Read(buffer, count < 3 ? count : 3); }
  std::int32_t Write(const void* buffer, std::int32_t count) override { return inner_.Write(buffer, count); }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }

 private:
  TMemoryStream inner_;
};

// A stream that takes at most `room` bytes in all.
class TFullStream final : public TStream {
 public:
  explicit TFullStream(std::int32_t room) : room_(room) {}
  std::int32_t Read(void*, std::int32_t) override { return 0; }
  std::int32_t Write(const void* buffer, std::int32_t count) override {
    const std::int32_t taken = count < room_ ? count : room_;
    room_ -= taken;
    return inner_.Write(buffer, taken);
  }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }
  const TMemoryStream& Written() const { return inner_; }

 private:
  std::int32_t room_;
  TMemoryStream inner_;
};

TEST(StreamTest, ExactReadGathersShortReadsAndRaisesWhenTheStreamEnds) {
  TTrickleStream trickle("0123456789");
  char buffer[8] = {};
  trickle.ReadBuffer(buffer, 7);
  EXPECT_EQ(std::string(buffer, 7), "0123456");
  EXPECT_EQ(trickle.Position(), 7);

  // Three bytes are left: the read raises with them delivered and the stream at its end.
  char rest[8] = {};
  EXPECT_THROW(trickle.ReadBuffer(rest, 5), EReadError);
  EXPECT_EQ(std::string(rest, 3), "789");
  EXPECT_EQ(trickle.Position(), 10);
  // Nothing asked of a stream at its end is no error.
  EXPECT_NO_THROW(trickle.ReadBuffer(rest, 0));
}

TEST(StreamTest, DefaultSizeSeeksToTheEndAndBack) {
  TTrickleStream trickle("0123456789");
  trickle.SetPosition(4);
  EXPECT_EQ(trickle.Size(), 10);
  EXPECT_EQ(trickle.Position(), 4);
}

TEST(StreamTest, CopyFromCopiesExactlyTheCountFromTheSourcePosition) {
  // Larger than one 64 KiB piece, and not a multiple of it.
  const std::string bytes = Pattern(200'003);
  const struct {
    const char* what;
    std::int64_t from;
    std::int64_t count;
  } cases[] = {
      {"nothing", 10, 0},
      {"a few bytes from the middle", 10, 5},
      {"several pieces", 3, 150'000},
      {"up to the last byte", 0, 200'003},
  };
  for (const auto& c : cases) {
    TMemoryStream source;
    Fill(source, bytes);
    source.SetPosition(c.from);
    TMemoryStream target;
    Fill(target, "head");
    target.Seek(0, TSeekOrigin::kEnd);
    EXPECT_EQ(target.CopyFrom(source, c.count), c.count) << c.what;
    EXPECT_EQ(Contents(target),
              "head" + bytes.substr(static_cast<std::size_t>(c.from), static_cast<std::size_t>(c.count)))
        << c.what;
    EXPECT_EQ(source.Position(), c.from + c.count) << c.what;
  }
}

TEST(StreamTest, CopyFromRaisesWhenEitherSideComesShort) {
  TMemoryStream source;
  Fill(source, Pattern(70'000));
  source.SetPosition(100);
  TMemoryStream target;
  // The source holds one byte fewer than asked: the first whole piece is copied, then it raises.
  EXPECT_THROW(target.CopyFrom(source, 69'901), EReadError);
  EXPECT_EQ(target.SizeInBytes(), 64 * 1024);
  EXPECT_EQ(source.Position(), 70'000);

  source.SetPosition(0);
  TFullStream full(10);
  try {
    full.CopyFrom(source, 20);
    ADD_FAILURE() << "a target that takes 10 bytes accepted 20";
  } catch (const EReadError&) {
    ADD_FAILURE() << "the target's refusal read as the source's end";
  } catch (const EIoError& error) {
    EXPECT_EQ(error.WindowsError(), 0u);
  }
  EXPECT_EQ(full.Written().SizeInBytes(), 10);
}

TEST(MemoryStreamTest, SeeksStopAtTheEdgesOfTheData) {
  constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kHugeBack = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::int64_t offset;
    TSeekOrigin origin;
    std::int64_t expected;  // from position 4 of 10 bytes
  } cases[] = {
      {3, TSeekOrigin::kBeginning, 3},
      {-1, TSeekOrigin::kBeginning, 0},
      {11, TSeekOrigin::kBeginning, 10},
      {3, TSeekOrigin::kCurrent, 7},
      {-4, TSeekOrigin::kCurrent, 0},
      {-5, TSeekOrigin::kCurrent, 0},
      {7, TSeekOrigin::kCurrent, 10},
      {0, TSeekOrigin::kEnd, 10},
      {-3, TSeekOrigin::kEnd, 7},
      {1, TSeekOrigin::kEnd, 10},
      {-11, TSeekOrigin::kEnd, 0},
      {kHuge, TSeekOrigin::kCurrent, 10},
      {kHugeBack, TSeekOrigin::kCurrent, 0},
      {kHuge, TSeekOrigin::kEnd, 10},
      {kHugeBack, TSeekOrigin::kEnd, 0},
  };
  for (const auto& c : cases) {
    TMemoryStream stream;
    Fill(stream, "0123456789");
    stream.SetPosition(4);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << static_cast<int>(c.origin);
    EXPECT_EQ(stream.Position(), c.expected);
    char next = 0;
    EXPECT_EQ(stream.Read(&next, 1), c.expected < 10 ? 1 : 0);
    if (c.expected < 10) {
      EXPECT_EQ(next, static_cast<char>('0' + c.expected));
    }
  }
}

TEST(MemoryStreamTest, WritesOverwriteThenGrowAndSetSizeKeepsThePositionInside) {
  TMemoryStream stream;
  Fill(stream, "0123456789");
  stream.SetPosition(8);
  stream.WriteBuffer("abcd", 4);
  EXPECT_EQ(Contents(stream), "01234567abcd");
  EXPECT_EQ(stream.Position(), 12);
  EXPECT_EQ(stream.Size(), 12);

  stream.SetSize(5);
  EXPECT_EQ(Contents(stream), "01234");
  EXPECT_EQ(stream.Position(), 5);
  stream.SetSize(7);
  EXPECT_EQ(Contents(stream), std::string("01234\0\0", 7));
  EXPECT_EQ(stream.Position(), 5);

  // Reads deliver what is left, then nothing; no count reads anything.
  char buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 2);
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  stream.SetPosition(0);
  EXPECT_EQ(stream.Read(buffer, 0), 0);
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
