// The small files an installation leaves besides the payload: install stamp, common data file
// and portable marker.
#pragma once

#include <string>

#include "base/date_time.h"

// The 8 bytes of a date-time value as they lie in memory (little-endian IEEE-754 double).
std::string StampBytes(TDateTime stamp);

// The 25-byte common data record: entry 1 of 8 bytes holding `now`, entry 2 of 1 byte "1".
std::string CommonDataRecord(TDateTime now);

// Takes the current local time as this installation's stamp, writes it to install_stamp in
// `hiddenFolder` (the hidden data folder) and returns it.
TDateTime WriteInstallStamp(const std::wstring& hiddenFolder);

// Writes cwp_common.dat, with the current local time, into `dataRoot`.
void WriteCommonData(const std::wstring& dataRoot);

// Creates an empty Corvelle.ini in `destination` unless that file exists.
void WritePortableMarker(const std::wstring& destination);
