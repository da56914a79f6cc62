// The logo's PNG reader in plain C++: chunks, image data and row filters into a buffer of indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/stream.h"

// The chunks the reader knows, numbered as in kChunkTypes.
enum class TChunkKind : int {
  kHeader = 0,     // IHDR: width and height
  kPalette = 1,    // PLTE: the colours
  kImageData = 2,  // IDAT: the zlib stream of the rows
  kEnd = 3,        // IEND: the end of the picture
};

// The type names of the known chunks, by kind: these four bytes exactly, letter case included.
inline constexpr char kChunkTypes[4][5] = {"IHDR", "PLTE", "IDAT", "IEND"};

// The body of a known chunk of the picture being read.
class TChunk : public TMemoryStream {
 public:
  explicit TChunk(TChunkKind kind) : Kind(kind) {}

  TChunkKind Kind;
  // The body of the picture's IHDR chunk (at least 8 bytes), set once every chunk is read;
  // nullptr before.
  const std::uint8_t* Header = nullptr;
};

// A picture read from a PNG file, before any bitmap is made: its palette and its rows of 8-bit
// palette indices, the top row first, each RowBytes long, one after the other in Pixels.
struct TPngPicture {
  static constexpr int kBitsPerPixel = 8;

  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::int32_t RowBytes = 0;  // (Width * kBitsPerPixel + 7) / 8
  // The PLTE body: red, green, blue for each entry; 1 to 256 entries.
  std::vector<std::uint8_t> Palette;
  // Height * RowBytes bytes.
  std::vector<std::uint8_t> Pixels;
};

// The largest width and height taken, and the largest number of pixels (16 MiB of them).
inline constexpr std::uint32_t kLargestPngSide = 65535;
inline constexpr std::uint64_t kLargestPngPixelCount = 1u << 24;
// The largest palette taken, in bytes: 256 entries.
inline constexpr std::size_t kLargestPngPalette = 256 * 3;

// Throws EReadError when `length` bytes of a PLTE body make no palette: none, more than 256
// entries (768 bytes), or not a whole number of entries.
void CheckPngPaletteLength(std::size_t length);

// Reads the PNG picture of 8-bit palette indices, not interlaced, each row preceded by its
// filter type (the only kind the setup carries, see tools/make_logo), from the position of
// `stream`: the size of the IHDR chunk (big-endian width, then height), the palette of the PLTE
// chunk, the rows inflated from the IDAT chunks joined in order, each row's filter (none, left,
// up, average, Paeth) undone. The other IHDR fields, the signature and the check values are not
// checked; chunks of other types are skipped; reading stops right after the type of IEND
// (nothing after it is read), or at the end of the stream when there is no IEND.
// Image data that end early, are damaged or name an unknown row filter leave the rows from
// there on as 0; no IDAT at all leaves every row 0.
// Throws EReadError when the stream ends inside a chunk (its length, type, body or check
// value), when there is no IHDR or no PLTE, the IHDR body holds fewer than 8 bytes, the palette
// is unusable (see CheckPngPaletteLength), or the width or the height is 0 or passes the largest
// taken. Nothing is ever read outside a buffer.
TPngPicture DecodePng(TStream& stream);
