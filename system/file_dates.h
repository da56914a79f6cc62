// File dates: the DOS date and time of the payload's time stamps, read from and given to files.
#pragma once

#include <windows.h>

#include <string>

#include "base/date_time.h"

// The years a DOS date can hold.
inline constexpr int kFirstDosYear = 1980;
inline constexpr int kLastDosYear = 2107;

// The DOS date (high word) and time (low word) for a time stamp, after rounding it to whole
// milliseconds: odd seconds lose one second; 0 for a year DOS dates cannot hold.
unsigned long DosDateTime(TDateTime time);

// The file's last-write time in local time at the two-second resolution of DOS times; the
// current local time when the file cannot be found. A last-write time that DOS times cannot
// hold gives the last-write time itself, in local time, with whole seconds (a time after the
// year 9999 gives the last second of 9999): such a file never equals a payload time stamp, so
// it is treated as changed.
TDateTime GetFileDate(const std::wstring& path);

// Gives the open file the time stamp, read as local time at DOS resolution, as its last-write
// time; creation and last-access times stay. Reports nothing: a stamp DOS cannot hold, or a
// conversion Windows refuses, leaves the file with the time it was written.
void SetFileDate(HANDLE file, TDateTime time);
