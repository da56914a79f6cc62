// Writes the payload container: the records the setup carries, compressed into one zlib stream.
#include "tools/payload_container.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "base/file_names.h"
#include "base/utf_text.h"

namespace {

void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Why the UTF-8 text cannot be read back by the setup, or an empty string. The setup reads
// one-, two- and three-byte sequences only, without checking them: a longer sequence would be
// dropped, and an over-long one would read as another character (C0 AE as a dot).
std::string Utf8Problem(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    unsigned minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      return "holds a character beyond U+FFFF, which the setup cannot read";
    } else if (lead >= 0x80) {
      return "is not UTF-8 text";
    }
    if (i + length > text.size()) return "is not UTF-8 text";
    unsigned code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return "is not UTF-8 text";
      code = code << 6 | (next & 0x3F);
    }
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF)) return "is not UTF-8 text";
    i += length;
  }
  return {};
}

// Why the setup could not install a record of that name inside the folder it goes to, or an
// empty string: text the setup would read as another name, or a path that leaves the folder,
// which the setup also refuses at run time as a damaged payload.
std::string RecordNameProblem(std::string_view name) {
  if (std::string problem = Utf8Problem(name); !problem.empty()) return problem;
  if (name.find(':') != std::string_view::npos) return "holds a colon, which names a drive or a file stream";
  if (name.find('/') != std::string_view::npos) return "holds a slash, which Windows takes as a separator";
  for (std::size_t start = 0;;) {
    const std::size_t end = name.find('\\', start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty()) return "has an empty part: it is empty, or a backslash leads, ends or is doubled";
    if (part.find_first_not_of(". ") == std::string_view::npos) {
      return "has the part \"" + std::string(part) + "\", which Windows reads as this folder or a parent";
    }
    const std::wstring wide = Utf8ToWide(part);
    if (IsDeviceName(wide)) return "has the part \"" + std::string(part) + "\", which Windows opens as a device";
    if (!IsPlainName(wide)) {
      return "has the part \"" + std::string(part) +
             "\", which is not a plain name: it ends in a dot or a blank, or holds a control character or one "
             "of < > \" | ? *";
    }
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

}  // namespace

std::string AppendRecord(std::string& container, std::string_view name, TDateTime time, std::string_view data) {
  if (name.size() > kMaxRecordName) {
    return "the name \"" + std::string(name) + "\" has " + std::to_string(name.size()) +
           " bytes; a record name may have at most 255";
  }
  if (std::string problem = RecordNameProblem(name); !problem.empty()) {
    return "the name \"" + std::string(name) + "\" " + problem + "; a record name must be a path inside its folder";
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
