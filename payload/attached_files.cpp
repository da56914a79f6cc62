// The payload catalogue: the files carried inside the setup program, inflated once into memory.
#include "payload/attached_files.h"

#include <windows.h>

#include <algorithm>

TAttachedFiles::TAttachedFiles() {
  // The payload resource belongs to the loaded program and is never released; it is inflated
  // straight from where Windows mapped it.
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceA(self, "FILES", "FILES");
  HGLOBAL loaded = resource != nullptr ? LoadResource(self, resource) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    state_ = TPayloadState::kMissing;
    return;
  }
  Catalogue(bytes, SizeofResource(self, resource));
}

TAttachedFiles::TAttachedFiles(const void* compressed, std::uint32_t compressedCount) {
  Catalogue(compressed, compressedCount);
}

void TAttachedFiles::Catalogue(const void* compressed, std::uint32_t compressedCount) {
  // Five times the compressed size holds the whole payload, so it inflates in one allocation.
  const std::uint64_t estimate = std::min<std::uint64_t>(5ull * compressedCount, kMaxInflatedSize);
  TInflatedBuffer inflated = DecompressBuffer(compressed, compressedCount, static_cast<std::uint32_t>(estimate));
  if (inflated.Result != TInflateResult::kComplete) {
    state_ = TPayloadState::kDamaged;
  } else {
    buffer_ = std::move(inflated.Buffer);
    length_ = inflated.Length;
    TContainerContents contents = ReadContainer(buffer_.get(), length_);
    Files = std::move(contents.Files);
    state_ = contents.Complete ? TPayloadState::kIntact : TPayloadState::kDamaged;
  }
}
