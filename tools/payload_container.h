// Writes the payload container: the records the setup carries, compressed into one zlib stream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"

// The longest record name, in bytes: its length is stored in one byte.
inline constexpr std::size_t kMaxRecordName = 255;
// The largest record, in bytes: its size is stored as a signed 32-bit number.
inline constexpr std::uint64_t kMaxRecordSize = 0x7FFFFFFF;

// Appends one record to `container`: name length byte, name, time stamp (little-endian double),
// size (little-endian signed 32-bit) and data. Returns an empty string, or a message saying why
// the record cannot be stored (name over 255 bytes; name that is not UTF-8 text of the Basic
// Multilingual Plane; name that leaves its folder: empty, with an empty part, a part of dots and
// spaces such as "..", a colon, a slash, or a device name such as NUL; data over 2 GiB); the
// container is then unchanged.
std::string AppendRecord(std::string& container, std::string_view name, TDateTime time, std::string_view data);

// Compresses the container into one zlib stream at the best compression level (header bytes
// 78 DA), with fixed settings so that the same container always gives the same bytes.
std::string CompressContainer(std::string_view container);
