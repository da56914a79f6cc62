// Writes the payload container: the records the setup carries, compressed into one zlib stream.
#include "tools/payload_container.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace {

void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

std::string AppendRecord(std::string& container, std::string_view name, TDateTime time, std::string_view data) {
  if (name.size() > kMaxRecordName) {
    return "the name \"" + std::string(name) + "\" has " + std::to_string(name.size()) +
           " bytes; a record name may have at most 255";
  }
  if (data.size() > kMaxRecordSize) {
    return "the file for \"" + std::string(name) + "\" has " + std::to_string(data.size()) +
           " bytes; a record may hold at most 2 GiB - 1";
  }
  container.push_back(static_cast<char>(name.size()));
  container.append(name);
  std::uint64_t timeBits = 0;
  static_assert(sizeof timeBits == sizeof time);
  std::memcpy(&timeBits, &time, sizeof time);
  AppendLittleEndian(container, timeBits, 8);
  AppendLittleEndian(container, data.size(), 4);
  container.append(data);
  return {};
}

std::string CompressContainer(std::string_view container) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start compressing");
  }
  std::string compressed(deflateBound(&stream, static_cast<uLong>(container.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(container.data()));
  stream.avail_in = static_cast<uInt>(container.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress the payload");
  return compressed;
}
