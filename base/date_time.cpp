// Date-time values: days since 30 December 1899 as a double, the fraction being the time of day.
#include "base/date_time.h"

#include <cassert>
#include <cmath>

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days from 1 January 1970 to the given civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsValidDateTime(const TDateTimeParts& parts) {
  return parts.Year >= 1 && parts.Year <= 9999 && parts.Month >= 1 && parts.Month <= 12 && parts.Day >= 1 &&
         parts.Day <= DaysInMonth(parts.Year, parts.Month) && parts.Hour >= 0 && parts.Hour < 24 && parts.Minute >= 0 &&
         parts.Minute < 60 && parts.Second >= 0 && parts.Second < 60 && parts.Millisecond >= 0 &&
         parts.Millisecond < 1000;
}

TDateTime EncodeDateTime(const TDateTimeParts& parts) {
  assert(IsValidDateTime(parts));
  const auto days = static_cast<double>(
      DaysFromCivil(parts.Year, static_cast<unsigned>(parts.Month), static_cast<unsigned>(parts.Day)) - kEpochDays);
  const auto milliseconds =
      static_cast<double>(((parts.Hour * 60 + parts.Minute) * 60 + parts.Second) * 1000 + parts.Millisecond);
  const double time = milliseconds / static_cast<double>(kMillisecondsPerDay);
  // Before the epoch the whole part counts backwards while the fraction still runs forwards
  // through the day, so -1.25 is 29 December 1899 at 06:00.
  return days >= 0 ? days + time : days - time;
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  TDateTimeParts parts;
  const double whole = std::trunc(value);
  const std::int64_t fraction = std::llround(std::fabs(value - whole) * kMillisecondsPerDay);
  std::int64_t days = static_cast<std::int64_t>(whole);
  std::int64_t milliseconds = fraction;
  if (milliseconds >= kMillisecondsPerDay) {  // the fraction rounded up to the next midnight
    milliseconds -= kMillisecondsPerDay;
    days += value >= 0 ? 1 : -1;
  }
  CivilFromDays(days + kEpochDays, parts.Year, parts.Month, parts.Day);
  parts.Millisecond = static_cast<int>(milliseconds % 1000);
  parts.Second = static_cast<int>(milliseconds / 1000 % 60);
  parts.Minute = static_cast<int>(milliseconds / 60'000 % 60);
  parts.Hour = static_cast<int>(milliseconds / 3'600'000);
  return parts;
}
