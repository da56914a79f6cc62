// The logo's PNG reader in plain C++: chunks, image data and row filters into a buffer of indices.
#include "pictures/png_decoder.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "base/errors.h"
#include "payload/decompression_stream.h"

namespace {

constexpr std::uint32_t kLargestChunk = 0x7FFFFFFF;  // a chunk length never passes 2^31 - 1
constexpr std::int32_t kSkipPiece = 4096;

// The chunk read of each kind, by TChunkKind; the IEND slot always stays empty, since reading
// stops at its type.
using TChunks = std::array<std::unique_ptr<TChunk>, 4>;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
         static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

std::optional<TChunkKind> KindOf(const std::uint8_t (&type)[4]) {
  for (int kind = 0; kind < 4; ++kind) {
    if (std::memcmp(type, kChunkTypes[kind], 4) == 0) return static_cast<TChunkKind>(kind);
  }
  return std::nullopt;
}

// Reads and drops `count` bytes; EReadError when the stream ends first.
void SkipBytes(TStream& stream, std::uint32_t count) {
  std::uint8_t scratch[kSkipPiece];
  for (; count >= kSkipPiece; count -= kSkipPiece) stream.ReadBuffer(scratch, kSkipPiece);
  if (count > 0) stream.ReadBuffer(scratch, static_cast<std::int32_t>(count));
}

// The predictor of the Paeth filter: of the left, upper and upper-left bytes, the one nearest
// to left + upper - upper-left, in that order on a tie.
std::uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  if (toUp <= toUpLeft) return static_cast<std::uint8_t>(up);
  return static_cast<std::uint8_t>(upLeft);
}

// Undoes the filter of the first `count` bytes of a row of one byte per pixel, given the row
// above (nullptr for the top row, which has zeros above it). False for a filter type that
// does not exist, the row then being left as read.
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::int32_t count) {
  if (filter > 4) return false;
  for (std::int32_t x = 0; x < count; ++x) {
    const int left = x > 0 ? row[x - 1] : 0;
    const int up = above != nullptr ? above[x] : 0;
    const int upLeft = above != nullptr && x > 0 ? above[x - 1] : 0;
    int predicted = 0;
    switch (filter) {
      case 1:
        predicted = left;
        break;
      case 2:
        predicted = up;
        break;
      case 3:
        predicted = (left + up) / 2;
        break;
      case 4:
        predicted = Paeth(left, up, upLeft);
        break;
      default:
        break;
    }
    row[x] = static_cast<std::uint8_t>(row[x] + predicted);
  }
  return true;
}

// Reads the chunks from the signature on into their slots, up to IEND or the end of the stream.
void ReadChunks(TStream& stream, TChunks& chunks) {
  std::uint8_t signature[8];
  stream.ReadBuffer(signature, sizeof signature);  // not checked
  const std::int64_t size = stream.Size();
  while (stream.Position() < size) {
    std::uint8_t length[4];
    std::uint8_t type[4];
    stream.ReadBuffer(length, sizeof length);
    stream.ReadBuffer(type, sizeof type);
    const std::uint32_t bodyLength = BigEndian32(length);
    if (bodyLength > kLargestChunk) throw EReadError("PNG chunk too long");
    const std::optional<TChunkKind> kind = KindOf(type);
    if (kind == TChunkKind::kEnd) return;  // not even its check value is read
    if (!kind) {
      SkipBytes(stream, bodyLength);
    } else {
      std::unique_ptr<TChunk>& slot = chunks[static_cast<int>(*kind)];
      // The rows may be split over several IDAT chunks: they join, in order, into one zlib
      // stream. A second IHDR or PLTE replaces the first.
      if (!slot || *kind != TChunkKind::kImageData) slot = std::make_unique<TChunk>(*kind);
      slot->Seek(0, TSeekOrigin::kEnd);
      slot->CopyFrom(stream, bodyLength);
    }
    std::uint8_t check[4];
    stream.ReadBuffer(check, sizeof check);  // not checked
  }
}

// Sizes the picture and fills its rows from the image data, the top row first.
TPngPicture ReadImage(const TChunk& palette, TChunk& imageData) {
  // 1. The size and the palette, refused before anything is made when the rows could not be
  //    counted safely.
  const std::uint32_t width = BigEndian32(imageData.Header);
  const std::uint32_t height = BigEndian32(imageData.Header + 4);
  if (width == 0 || height == 0 || width > kLargestPngSide || height > kLargestPngSide ||
      static_cast<std::uint64_t>(width) * height > kLargestPngPixelCount) {
    throw EReadError("PNG image of unusable size");
  }
  CheckPngPaletteLength(static_cast<std::size_t>(palette.SizeInBytes()));
  TPngPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.RowBytes = static_cast<std::int32_t>((width * TPngPicture::kBitsPerPixel + 7) / 8);
  picture.Palette.assign(palette.Memory(), palette.Memory() + palette.SizeInBytes());

  // 2. All rows 0.
  const auto rowLength = static_cast<std::size_t>(picture.RowBytes);
  picture.Pixels.assign(rowLength * height, 0);

  // 3. Each row: its filter type, then its bytes. Where the data end or turn out damaged, that
  //    row keeps what came and the rows after it stay 0.
  TZDecompressionStream rows(imageData);
  rows.SetPosition(0);
  for (std::uint32_t row = 0; row < height; ++row) {
    std::uint8_t filter = 0;
    if (rows.Read(&filter, 1) != 1) break;
    std::uint8_t* line = picture.Pixels.data() + row * rowLength;
    const std::int32_t got = rows.Read(line, picture.RowBytes);
    if (!Unfilter(filter, line, row > 0 ? line - rowLength : nullptr, got)) {
      std::memset(line, 0, static_cast<std::size_t>(got));
      break;
    }
    if (got < picture.RowBytes) break;
  }
  return picture;
}

}  // namespace

void CheckPngPaletteLength(std::size_t length) {
  if (length == 0 || length > kLargestPngPalette || length % 3 != 0) throw EReadError("PNG palette of unusable length");
}

TPngPicture DecodePng(TStream& stream) {
  TChunks chunks;
  ReadChunks(stream, chunks);
  const std::unique_ptr<TChunk>& header = chunks[static_cast<int>(TChunkKind::kHeader)];
  const std::unique_ptr<TChunk>& palette = chunks[static_cast<int>(TChunkKind::kPalette)];
  std::unique_ptr<TChunk>& imageData = chunks[static_cast<int>(TChunkKind::kImageData)];
  if (!header || header->SizeInBytes() < 8) throw EReadError("PNG image without a usable IHDR chunk");
  if (!palette) throw EReadError("PNG image without a PLTE chunk");
  // No image data reads as image data that end at once.
  if (!imageData) imageData = std::make_unique<TChunk>(TChunkKind::kImageData);
  for (const std::unique_ptr<TChunk>& chunk : chunks) {
    if (chunk) chunk->Header = header->Memory();
  }
  return ReadImage(*palette, *imageData);
}
