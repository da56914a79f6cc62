// Date-time values: days since 30 December 1899 as a double, the fraction being the time of day.
#pragma once

#include <cstdint>

// A moment in local time: the whole part counts days since 30 December 1899, the fraction is
// the time of day. Payload time stamps, file dates and the install stamp all use it.
using TDateTime = double;

struct TDateTimeParts {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// True when the fields name a real calendar moment (years 1 to 9999).
bool IsValidDateTime(const TDateTimeParts& parts);

// Builds the value as days + (milliseconds of the day / milliseconds per day). Every place that
// turns calendar fields into a value goes through here, so a payload time stamp and the date
// read back from the file written with it compare equal to the last bit.
// The fields must be valid (IsValidDateTime).
TDateTime EncodeDateTime(const TDateTimeParts& parts);

// Splits a value into calendar fields after rounding it to a whole number of milliseconds.
// Values before 30 December 1899 count backwards from it by whole days and milliseconds.
TDateTimeParts DecodeDateTime(TDateTime value);
