// File dates: the DOS date and time of the payload's time stamps, read from and given to files.
#include "system/file_dates.h"

#include "base/handles.h"
#include "system/local_time.h"

namespace {

// Days from 30 December 1899 to a day before the first DOS date and to a day after the last.
// Values outside them are no DOS time, and splitting them is left out: a damaged time stamp may
// be far outside any calendar.
constexpr TDateTime kWellBeforeDosTimes = 29220;  // 31 December 1979
constexpr TDateTime kWellAfterDosTimes = 75973;   // 2 January 2108

// The calendar fields of a DOS date and time (two-second steps).
TDateTimeParts DosDateTimeParts(WORD dosDate, WORD dosTime) {
  return {kFirstDosYear + (dosDate >> 9), (dosDate >> 5) & 0x0F, dosDate & 0x1F, dosTime >> 11,
          (dosTime >> 5) & 0x3F,          (dosTime & 0x1F) * 2};
}

// A local file time DOS cannot hold, as a date-time value with whole seconds. A time beyond what
// the value's calendar reaches (after 9999) gives its last second.
TDateTime OutOfDosRangeDate(const SYSTEMTIME& fields) {
  if (fields.wYear > 9999) return EncodeDateTime({9999, 12, 31, 23, 59, 59});
  return EncodeDateTime({fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond});
}

}  // namespace

unsigned long DosDateTime(TDateTime time) {
  // Written so that a value that is not a number fails the test too.
  if (!(time > kWellBeforeDosTimes && time < kWellAfterDosTimes)) return 0;
  const TDateTimeParts parts = DecodeDateTime(time);
  if (parts.Year < kFirstDosYear || parts.Year > kLastDosYear) return 0;
  const auto timeWord = static_cast<unsigned long>(parts.Second / 2 + parts.Minute * 32 + parts.Hour * 2048);
  const auto dateWord = static_cast<unsigned long>(parts.Day + parts.Month * 32 + (parts.Year - kFirstDosYear) * 512);
  return dateWord << 16 | timeWord;
}

TDateTime GetFileDate(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  if (!TFindHandle(FindFirstFileW(path.c_str(), &found)).Valid()) return LocalNow();

  FILETIME local = found.ftLastWriteTime;
  FileTimeToLocalFileTime(&found.ftLastWriteTime, &local);
  SYSTEMTIME fields = {};
  if (!FileTimeToSystemTime(&local, &fields)) fields.wYear = 30828;  // beyond any SYSTEMTIME
  // The year is checked here rather than left to FileTimeToDosDateTime: Wine's accepts years
  // after 2107 and gives a DOS date 128 years earlier.
  WORD dosDate = 0;
  WORD dosTime = 0;
  if (fields.wYear < kFirstDosYear || fields.wYear > kLastDosYear ||
      !FileTimeToDosDateTime(&local, &dosDate, &dosTime)) {
    return OutOfDosRangeDate(fields);
  }
  return EncodeDateTime(DosDateTimeParts(dosDate, dosTime));
}

void SetFileDate(HANDLE file, TDateTime time) {
  const unsigned long dos = DosDateTime(time);
  if (dos == 0) return;
  FILETIME local;
  FILETIME universal;
  if (!DosDateTimeToFileTime(HIWORD(dos), LOWORD(dos), &local)) return;
  if (!LocalFileTimeToFileTime(&local, &universal)) return;
  SetFileTime(file, nullptr, nullptr, &universal);
}
