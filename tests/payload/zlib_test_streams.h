// Small zlib streams made for the tests, and a heap that records what is asked of it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "payload/decompress_buffer.h"

// Compresses `data` into one zlib stream; a dictionary makes a stream that asks for it.
inline std::string ZlibStream(const std::string& data, int level = Z_BEST_COMPRESSION,
                              const std::string& dictionary = {}) {
  z_stream stream{};
  deflateInit(&stream, level);
  if (!dictionary.empty()) {
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                         static_cast<uInt>(dictionary.size()));
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Text that compresses well but not to nothing: numbered lines.
inline std::string SampleText(std::size_t lines) {
  std::string text;
  for (std::size_t i = 0; i < lines; ++i)
    text += "Ligne " + std::to_string(i * 7919 % 100003) + " du mod\xC3\xA8le\r\n";
  return text;
}

// A heap that records every allocation and resize, and can refuse to grow.
class TRecordingHeap final : public TBufferHeap {
 public:
  std::vector<std::size_t> Allocations;
  std::vector<std::size_t> Resizes;
  std::size_t RefuseAbove = SIZE_MAX;  // requests above this size fail

  void* Allocate(std::size_t size) override {
    Allocations.push_back(size);
    if (size > RefuseAbove) return nullptr;
    void* block = std::malloc(size == 0 ? 1 : size);
    live_[block] = size;
    return block;
  }
  void* Resize(void* block, std::size_t size) override {
    Resizes.push_back(size);
    if (size > RefuseAbove) return nullptr;
    live_.erase(block);
    void* grown = std::realloc(block, size == 0 ? 1 : size);
    live_[grown] = size;
    return grown;
  }
  void Release(void* block) override {
    live_.erase(block);
    std::free(block);
  }
  std::size_t LiveBlocks() const { return live_.size(); }

 private:
  std::map<void*, std::size_t> live_;
};
