// The reader of the wizard's logo: a PNG picture of 8-bit palette indices, read into a bitmap.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/handles.h"
#include "base/stream.h"
#include "toolkit/bitmap.h"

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

// A PNG picture of 8-bit palette indices, not interlaced, each row preceded by its filter
// type: the only kind the setup carries (see tools/make_logo).
class TPNGImage : public TBitmap {
 public:
  // The largest width and height taken, and the largest number of pixels (16 MiB of them).
  static constexpr std::uint32_t kLargestSide = 65535;
  static constexpr std::uint64_t kLargestPixelCount = 1u << 24;

  // Replaces the bitmap with the picture read from the position of `stream`: 8 bits per pixel,
  // the size of the IHDR chunk (big-endian width, then height), the palette of the PLTE chunk,
  // the rows inflated from the IDAT chunks joined in order, each row's filter (none, left, up,
  // average, Paeth) undone. The other IHDR fields, the signature and the check values
  // are not checked; chunks of other types are skipped; reading stops right after the type of
  // IEND (nothing after it is read), or at the end of the stream when there is no IEND.
  // Image data that end early, are damaged or name an unknown row filter leave the rows from
  // there on as 0; no IDAT at all leaves every row 0.
  // Throws EReadError, leaving the bitmap empty, when the stream ends inside a chunk (its
  // length, type, body or check value), when there is no IHDR or no PLTE, the IHDR body holds
  // fewer than 8 bytes, the palette is unusable (see MakePalette), or the width or the height
  // is 0 or passes the largest taken; EIoError when Windows refuses the palette or the
  // bitmap. Nothing is ever read outside a buffer.
  void LoadFromStream(TStream& stream);

 private:
  void ReadChunks(TStream& stream);
  void ReadImage(const TChunk& palette, TChunk& imageData);

  // The chunk read of each kind, by TChunkKind; the IEND slot always stays empty, since
  // reading stops at its type.
  std::array<std::unique_ptr<TChunk>, 4> chunks_;
};

// Makes a palette (version 0x300) of the entries of a PLTE body: one entry for each three bytes,
// red, green, blue, with no flags. Throws EReadError when the body is empty, holds more than 256
// entries (768 bytes) or is not a whole number of entries, and EIoError with the Windows
// code when Windows refuses the palette.
TPaletteHandle MakePalette(const TMemoryStream& entries);
