// Date-time values: known moments to the bit, and the split back into calendar fields.
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(DateTimeTest, EncodesKnownMoments) {
  EXPECT_EQ(EncodeDateTime({1899, 12, 30}), 0.0);
  EXPECT_EQ(EncodeDateTime({1899, 12, 31, 12}), 1.5);
  EXPECT_EQ(EncodeDateTime({1900, 3, 1}), 61.0);
  EXPECT_EQ(EncodeDateTime({1980, 1, 1}), 29221.0);
  EXPECT_EQ(EncodeDateTime({2000, 2, 29, 6}), 36585.25);
  // 3 December 2025, 09:00:32: the bytes an install stamp of that moment holds.
  EXPECT_EQ(Bits(EncodeDateTime({2025, 12, 3, 9, 0, 32})), 0x40E6754C0308B914ull);
  EXPECT_EQ(EncodeDateTime({1899, 12, 29, 6}), -1.25);
}

TEST(DateTimeTest, DecodesWhatItEncodes) {
  const TDateTimeParts moments[] = {
      {1899, 12, 30},
      {1980, 1, 1, 0, 0, 0},
      {2025, 11, 28, 10, 12, 4},
      {2025, 12, 31, 23, 59, 58, 999},
      {2099, 12, 31, 23, 59, 59},
      {2024, 2, 29, 12, 30, 1, 500},
      {1899, 12, 29, 6},
  };
  for (const TDateTimeParts& moment : moments) {
    const TDateTimeParts back = DecodeDateTime(EncodeDateTime(moment));
    EXPECT_EQ(back.Year, moment.Year);
    EXPECT_EQ(back.Month, moment.Month);
    EXPECT_EQ(back.Day, moment.Day);
    EXPECT_EQ(back.Hour, moment.Hour);
    EXPECT_EQ(back.Minute, moment.Minute);
    EXPECT_EQ(back.Second, moment.Second);
    EXPECT_EQ(back.Millisecond, moment.Millisecond) << moment.Year << "-" << moment.Month << "-" << moment.Day;
  }
}

TEST(DateTimeTest, RoundsToTheMillisecondBeforeSplitting) {
  // Half a millisecond before midnight rounds up to the next day.
  const TDateTimeParts midnight = DecodeDateTime(36585.0 - 0.4 / 86'400'000.0 + 1.0);
  EXPECT_EQ(midnight.Day, 1);
  EXPECT_EQ(midnight.Month, 3);
  EXPECT_EQ(midnight.Hour, 0);
  EXPECT_EQ(midnight.Millisecond, 0);
}

TEST(DateTimeTest, RefusesImpossibleFields) {
  EXPECT_TRUE(IsValidDateTime({2024, 2, 29}));
  EXPECT_FALSE(IsValidDateTime({2025, 2, 29}));
  EXPECT_FALSE(IsValidDateTime({1900, 2, 29}));
  EXPECT_FALSE(IsValidDateTime({2025, 13, 1}));
  EXPECT_FALSE(IsValidDateTime({2025, 4, 31}));
  EXPECT_FALSE(IsValidDateTime({2025, 1, 1, 24}));
  EXPECT_FALSE(IsValidDateTime({2025, 1, 1, 0, 60}));
  EXPECT_FALSE(IsValidDateTime({0, 1, 1}));
}

}  // namespace
