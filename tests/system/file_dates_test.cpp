// File dates: time stamps packed as DOS dates and times, and file dates read back at DOS
// resolution, against the real Win32 under Wine.
#include "system/file_dates.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "system/local_time.h"
#include "tests/support/test_folder.h"

namespace {

// 14 March 2024, 10:20:30.
const TDateTime kStamp = EncodeDateTime({2024, 3, 14, 10, 20, 30});

struct TDosCase {
  const char* label;
  TDateTime time;
  unsigned long dos;
};

TEST(DosDateTimeTest, PacksDateAndTimeWordsOrGivesZeroOutsideTheirYears) {
  constexpr TDateTime kMillisecond = 1.0 / 86'400'000;
  const TDosCase cases[] = {
      // Date word 14 + 3*32 + 44*512 = 0x586E; time word 30/2 + 20*32 + 10*2048 = 0x528F.
      {"even seconds", kStamp, 0x586E528Ful},
      {"odd seconds lose one", EncodeDateTime({2024, 3, 14, 10, 20, 31}), 0x586E528Ful},
      {"milliseconds are dropped", EncodeDateTime({2024, 3, 14, 10, 20, 33, 999}), 0x586E5290ul},
      {"rounded to whole milliseconds first", EncodeDateTime({2024, 3, 14, 10, 20, 31, 999}) + 0.6 * kMillisecond,
       0x586E5290ul},
      {"first DOS moment", EncodeDateTime({1980, 1, 1}), 0x00210000ul},
      {"last second of 2099", EncodeDateTime({2099, 12, 31, 23, 59, 59}), 0xEF9FBF7Dul},
      // Date word 31 + 12*32 + 127*512; the last moment a DOS date holds.
      {"last second of 2107", EncodeDateTime({2107, 12, 31, 23, 59, 59}), 0xFF9FBF7Dul},
      {"last millisecond of 1979", EncodeDateTime({1979, 12, 31, 23, 59, 59, 999}), 0},
      {"rounds up into 1980", EncodeDateTime({1979, 12, 31, 23, 59, 59, 999}) + 0.6 * kMillisecond, 0x00210000ul},
      {"first moment of 2100", EncodeDateTime({2100, 1, 1}), 0xF0210000ul},
      {"first moment of 2108", EncodeDateTime({2108, 1, 1}), 0},
      {"the date-time origin", 0.0, 0},
      {"before the origin", -1.25, 0},
      {"far beyond any calendar", 1e300, 0},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0},
      {"infinite", std::numeric_limits<double>::infinity(), 0},
  };
  for (const TDosCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DosDateTime(c.time), c.dos);
  }
}

// Sets a file's last-write time to the given UTC moment.
void SetLastWriteTime(const std::wstring& path, const SYSTEMTIME& utc) {
  FILETIME time;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &time));
  SetWriteTimeForTest(path, time);
}

// The UTC moment in local time, as Windows converts file times.
SYSTEMTIME LocalFields(const SYSTEMTIME& utc) {
  FILETIME time;
  FILETIME local;
  SYSTEMTIME fields = {};
  SystemTimeToFileTime(&utc, &time);
  FileTimeToLocalFileTime(&time, &local);
  FileTimeToSystemTime(&local, &fields);
  return fields;
}

class FileDatesTest : public testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder(); }
  std::wstring folder_;
};

TEST_F(FileDatesTest, GetFileDateOfAMissingFileIsTheCurrentLocalTime) {
  const TDateTime before = LocalNow();
  const TDateTime date = GetFileDate(folder_ + L"absent.txt");
  const TDateTime after = LocalNow();
  EXPECT_LE(before, date);
  EXPECT_LE(date, after);
  EXPECT_GT(GetFileDate(folder_ + L"absent\\absent.txt"), 45000.0);  // a missing folder too
}

TEST_F(FileDatesTest, GetFileDateIsTheLastWriteTimeInLocalTime) {
  const struct {
    SYSTEMTIME utc;  // year, month, day of week, day, hour, minute, second, milliseconds
    bool dosRange;   // DOS dates hold it: seconds go down to an even number
  } cases[] = {
      {{2021, 6, 0, 15, 10, 20, 31, 750}, true},
      {{2025, 12, 0, 3, 9, 0, 32, 0}, true},
      {{1999, 12, 0, 31, 21, 59, 59, 999}, true},
      {{1980, 6, 0, 1, 12, 0, 1, 0}, true},
      {{2107, 6, 0, 1, 12, 0, 1, 0}, true},
      {{1975, 3, 0, 10, 14, 15, 17, 500}, false},  // before DOS dates: whole seconds kept
      {{1950, 7, 0, 14, 8, 30, 45, 0}, false},
      {{2150, 1, 0, 1, 12, 0, 1, 250}, false},  // after DOS dates
  };
  const std::wstring path = folder_ + L"dat\u00E9.rtf";
  WriteFileForTest(path, "{\\rtf1}");
  for (const auto& c : cases) {
    SetLastWriteTime(path, c.utc);
    const SYSTEMTIME local = LocalFields(c.utc);
    const int second = c.dosRange ? local.wSecond & ~1 : local.wSecond;
    const TDateTime expected =
        EncodeDateTime({local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, second, 0});
    const TDateTime date = GetFileDate(path);
    // Compared to the last bit: a payload time stamp of the same moment must equal it.
    EXPECT_EQ(date, expected) << c.utc.wYear << "-" << c.utc.wMonth << "-" << c.utc.wDay << " " << c.utc.wHour << ":"
                              << c.utc.wMinute << ":" << c.utc.wSecond;
    EXPECT_EQ(DecodeDateTime(date).Second, second);
    EXPECT_EQ(DecodeDateTime(date).Year, local.wYear);
  }
}

// What the setup gives a file is what it reads back: an unchanged installed file is recognised
// as unchanged over the whole range DOS dates hold, and a stamp outside it leaves the time of
// writing.
TEST_F(FileDatesTest, AStampGivenToAFileReadsBackEqual) {
  const struct {
    const char* label;
    TDateTime stamp;
    bool kept;  // the file takes the stamp
  } cases[] = {
      {"first DOS day", EncodeDateTime({1980, 1, 1}), true},
      {"an ordinary stamp", kStamp, true},
      {"in 2105", EncodeDateTime({2105, 7, 14, 8, 30, 0}), true},
      {"last even second of 2107", EncodeDateTime({2107, 12, 31, 23, 59, 58}), true},
      {"before 1980", EncodeDateTime({1979, 12, 31, 23, 59, 58}), false},
      {"after 2107", EncodeDateTime({2108, 1, 1}), false},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring path = folder_ + std::to_wstring(++index) + L".rtf";
    WriteFileForTest(path, "{\\rtf1}");
    const TDateTime before = LocalNow();
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileDate(file, c.stamp);
    CloseHandle(file);
    if (c.kept) {
      EXPECT_EQ(GetFileDate(path), c.stamp);
    } else {
      // The time of writing, at two-second resolution.
      constexpr TDateTime kSlack = 2.0 / 86400;
      EXPECT_GE(GetFileDate(path), before - kSlack);
      EXPECT_LE(GetFileDate(path), LocalNow() + kSlack);
    }
  }
}

}  // namespace
