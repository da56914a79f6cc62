// The reader of the wizard's logo: a PNG picture of 8-bit palette indices, read into a bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "base/handles.h"
#include "base/stream.h"
#include "pictures/png_decoder.h"
#include "toolkit/bitmap.h"

// A PNG picture of 8-bit palette indices, not interlaced, each row preceded by its filter
// type: the only kind the setup carries (see tools/make_logo).
class TPNGImage : public TBitmap {
 public:
  // The largest width and height taken, and the largest number of pixels (16 MiB of them).
  static constexpr std::uint32_t kLargestSide = kLargestPngSide;
  static constexpr std::uint64_t kLargestPixelCount = kLargestPngPixelCount;

  // Replaces the bitmap with the picture DecodePng reads from the position of `stream`: its
  // palette, its size and its rows, 8 bits per pixel.
  // Throws EReadError, leaving the bitmap empty, when DecodePng refuses the picture; EIoError
  // when Windows refuses the palette or the bitmap.
  void LoadFromStream(TStream& stream);
};

// Makes a palette (version 0x300) of the entries of a PLTE body: one entry for each three bytes,
// red, green, blue, with no flags. Throws EReadError when the body is empty, holds more than 256
// entries (768 bytes) or is not a whole number of entries, and EIoError with the Windows
// code when Windows refuses the palette.
TPaletteHandle MakePalette(std::span<const std::uint8_t> entries);
