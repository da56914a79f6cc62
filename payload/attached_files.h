// The payload catalogue: the files carried inside the setup program, inflated once into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "payload/decompress_buffer.h"

// One file of the payload. Its bytes stay inside the catalogue's inflated buffer.
struct TAttachedFile {
  std::wstring Name;                   // path relative to the folder it is installed into, "\" separated
  std::int32_t Size = 0;               // number of data bytes
  TDateTime Time = 0;                  // last-write time to give the installed file, local time
  const std::uint8_t* Data = nullptr;  // first data byte, borrowed from the inflated buffer
};

// Whether the payload can be trusted for an installation.
enum class TPayloadState {
  kIntact,   // the stream inflated completely and every record ends inside it
  kMissing,  // the program carries no payload resource
  kDamaged,  // the stream does not inflate to its end, a record runs past the end, or a record's
             // name leads out of the folder it is installed into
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

// The catalogue of the payload. The one catalogue of the process lives until the process ends,
// together with its buffer, so records can be written straight from it.
class TAttachedFiles {
 public:
  // Inflates the FILES resource of the running program and catalogues it.
  TAttachedFiles();
  // Inflates the given zlib stream and catalogues it.
  TAttachedFiles(const void* compressed, std::uint32_t compressedCount);

  TAttachedFiles(const TAttachedFiles&) = delete;
  TAttachedFiles& operator=(const TAttachedFiles&) = delete;

  std::vector<TAttachedFile> Files;  // in container order; never changes after construction

  // kIntact unless the payload is missing or damaged; a setup must then install nothing.
  TPayloadState State() const { return state_; }
  // The inflated container; every record's Data points into it.
  const std::uint8_t* PayloadBuffer() const { return buffer_.get(); }
  std::uint32_t PayloadLength() const { return length_; }

 private:
  void Catalogue(const void* compressed, std::uint32_t compressedCount);

  TPayloadState state_ = TPayloadState::kMissing;
  THeapBuffer buffer_;
  std::uint32_t length_ = 0;
};
