// The payload catalogue: the files carried inside the setup program, inflated once into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "payload/container.h"
#include "payload/decompress_buffer.h"

// Whether the payload can be trusted for an installation.
enum class TPayloadState {
  kIntact,   // the stream inflated completely and every record ends inside it
  kMissing,  // the program carries no payload resource
  kDamaged,  // the stream does not inflate to its end, a record runs past the end, or a record's
             // name leads out of the folder it is installed into
};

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
