// Fuzz target of the logo's PNG reader: a decoded picture's sizes agree with its buffer, and the
// picture is the one an independent reading of the same bytes gives (chunks walked here, the
// image data inflated by zlib in one call, the row filters undone here); reading stops right
// after the type of IEND, and the reader refuses exactly the files that reading refuses.
//
// Input: the PNG file itself.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/stream.h"
#include "pictures/png_decoder.h"

namespace {

// The fuzz input as a read-only stream, read where libFuzzer put it: a read past its last byte
// is a report of the address sanitizer.
class TInputStream final : public TCustomMemoryStream {
 public:
  TInputStream(const std::uint8_t* data, std::size_t size) { SetPointer(data, static_cast<std::int32_t>(size)); }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
};

// What the reader should give for a file: the picture, and where reading stopped.
struct TExpected {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::vector<std::uint8_t> Palette;
  std::vector<std::uint8_t> Pixels;
  std::size_t End = 0;
};

std::uint32_t Word(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

int Predictor(int filter, int left, int up, int upLeft) {
  switch (filter) {
    case 1:
      return left;
    case 2:
      return up;
    case 3:
      return (left + up) >> 1;
    case 4: {
      const int p = left + up - upLeft;
      const int pa = std::abs(p - left);
      const int pb = std::abs(p - up);
      const int pc = std::abs(p - upLeft);
      if (pa <= pb && pa <= pc) return left;
      return pb <= pc ? up : upLeft;
    }
    default:
      return 0;
  }
}

// The picture of a file of `size` bytes, read from scratch; nothing when it must be refused.
std::optional<TExpected> Expected(const std::uint8_t* data, std::size_t size) {
  // 1. The chunks: the last IHDR and PLTE, every IDAT joined, up to the type of IEND.
  if (size < 8) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> header;
  std::optional<std::vector<std::uint8_t>> palette;
  std::vector<std::uint8_t> imageData;
  std::size_t at = 8;
  while (at < size) {
    if (size - at < 8) return std::nullopt;
    const std::uint32_t length = Word(data + at);
    const std::uint8_t* type = data + at + 4;
    at += 8;
    if (length > 0x7FFFFFFFu) return std::nullopt;
    if (std::memcmp(type, "IEND", 4) == 0) break;
    if (size - at < length) return std::nullopt;
    const std::uint8_t* body = data + at;
    if (std::memcmp(type, "IHDR", 4) == 0) header.emplace(body, body + length);
    if (std::memcmp(type, "PLTE", 4) == 0) palette.emplace(body, body + length);
    if (std::memcmp(type, "IDAT", 4) == 0) imageData.insert(imageData.end(), body, body + length);
    at += length;
    if (size - at < 4) return std::nullopt;
    at += 4;
  }
  if (!header || header->size() < 8 || !palette) return std::nullopt;
  TExpected picture;
  picture.End = at;
  picture.Width = Word(header->data());
  picture.Height = Word(header->data() + 4);
  const std::uint64_t pixels = std::uint64_t{picture.Width} * picture.Height;
  if (picture.Width == 0 || picture.Height == 0 || picture.Width > 65535 || picture.Height > 65535 ||
      pixels > (1u << 24)) {
    return std::nullopt;
  }
  if (palette->empty() || palette->size() > 768 || palette->size() % 3 != 0) return std::nullopt;
  picture.Palette = *palette;

  // 2. The scanlines, as far as zlib inflates them before the data end or turn out damaged.
  const std::size_t stride = std::size_t{picture.Width} + 1;
  std::vector<std::uint8_t> scanlines(stride * picture.Height);
  z_stream zlib{};
  if (inflateInit(&zlib) != Z_OK) std::abort();
  zlib.next_in = imageData.data();
  zlib.avail_in = static_cast<uInt>(imageData.size());
  zlib.next_out = scanlines.data();
  zlib.avail_out = static_cast<uInt>(scanlines.size());
  inflate(&zlib, Z_FINISH);
  const std::size_t inflated = scanlines.size() - zlib.avail_out;
  inflateEnd(&zlib);

  // 3. The rows: each filter undone over the bytes that came; an unknown filter blanks its row
  //    and ends the picture.
  picture.Pixels.assign(std::size_t{picture.Width} * picture.Height, 0);
  for (std::size_t y = 0; y < picture.Height; ++y) {
    const std::size_t start = y * stride;
    if (inflated <= start) break;
    const int filter = scanlines[start];
    if (filter > 4) break;
    const std::size_t got = std::min<std::size_t>(picture.Width, inflated - start - 1);
    std::uint8_t* row = picture.Pixels.data() + y * picture.Width;
    const std::uint8_t* above = y > 0 ? row - picture.Width : nullptr;
    for (std::size_t x = 0; x < got; ++x) {
      const int left = x > 0 ? row[x - 1] : 0;
      const int up = above ? above[x] : 0;
      const int upLeft = above && x > 0 ? above[x - 1] : 0;
      row[x] = static_cast<std::uint8_t>(scanlines[start + 1 + x] + Predictor(filter, left, up, upLeft));
    }
    if (got < picture.Width) break;
  }
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  const std::optional<TExpected> expected = Expected(data, size);
  TInputStream stream(data, size);
  TPngPicture picture;
  try {
    picture = DecodePng(stream);
  } catch (const EReadError&) {
    if (expected) std::abort();  // refused a file that reads
    return 0;
  }
  if (!expected) std::abort();  // took a file that must be refused

  // The sizes agree with one another and with the buffer.
  if (picture.Width == 0 || picture.Height == 0) std::abort();
  const std::uint64_t rowBits = std::uint64_t{picture.Width} * TPngPicture::kBitsPerPixel;
  if (picture.RowBytes < 0 || static_cast<std::uint64_t>(picture.RowBytes) != (rowBits + 7) / 8) std::abort();
  if (picture.Pixels.size() != static_cast<std::uint64_t>(picture.RowBytes) * picture.Height) std::abort();
  if (picture.Palette.empty() || picture.Palette.size() > 768 || picture.Palette.size() % 3 != 0) std::abort();

  // The picture is the one read here, and reading stopped where it should.
  if (picture.Width != expected->Width || picture.Height != expected->Height) std::abort();
  if (picture.Palette != expected->Palette || picture.Pixels != expected->Pixels) std::abort();
  if (stream.Position() != static_cast<std::int64_t>(expected->End)) std::abort();
  return 0;
}
