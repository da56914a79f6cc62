// The payload's container: the records that follow one another in the inflated payload, walked
// without ever reading outside it. Plain C++: the fuzz targets build it natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"

// One file of the payload. Its bytes stay inside the catalogue's inflated buffer.
struct TAttachedFile {
  std::wstring Name;                   // path relative to the folder it is installed into, "\" separated
  std::int32_t Size = 0;               // number of data bytes
  TDateTime Time = 0;                  // last-write time to give the installed file, local time
  const std::uint8_t* Data = nullptr;  // first data byte, borrowed from the inflated buffer
};

// The records found in an inflated container, in container order.
struct TContainerContents {
  std::vector<TAttachedFile> Files;
  // False when the walk stopped at a record it cannot take: its header or data would run past
  // the end of the container, or its name leads out of the folder it is installed into. That
  // record and any after it are not among Files.
  bool Complete = true;
};

// Walks the inflated container of `length` bytes at `data`: records follow one another
// (name length byte, name, time stamp as a little-endian double, size as a little-endian signed
// 32-bit number, data) up to the last byte. Never reads outside the container. A record name is
// a path below the folder it is installed into, parts separated by backslashes; the walk stops
// at a name that is empty or has an empty part, a part made only of dots and spaces (".."), a
// colon, a forward slash, or a part that Windows opens as a device (CON, NUL, COM1...).
TContainerContents ReadContainer(const std::uint8_t* data, std::size_t length);
