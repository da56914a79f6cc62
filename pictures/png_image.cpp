// The reader of the wizard's logo: a PNG picture of 8-bit palette indices, read into a bitmap.
#include "pictures/png_image.h"

#include <windows.h>

#include <cstring>

#include "base/errors.h"

TPaletteHandle MakePalette(std::span<const std::uint8_t> entries) {
  CheckPngPaletteLength(entries.size());
  TPaletteHandle palette = MakeLogicalPalette(entries.data(), static_cast<int>(entries.size() / 3));
  if (!palette.Valid()) throw EIoError("cannot make the palette", GetLastError());
  return palette;
}

void TPNGImage::LoadFromStream(TStream& stream) {
  Clear();
  try {
    // 1. The picture, read whole before any bitmap is made.
    const TPngPicture picture = DecodePng(stream);

    // 2. Format, palette and size: a new DIB, all rows 0.
    SetPixelFormat(TPixelFormat::k8Bit);
    SetPalette(MakePalette(picture.Palette).Release());
    SetSize(static_cast<int>(picture.Width), static_cast<int>(picture.Height));

    // 3. The rows, the top row first; a bitmap row may be longer than the picture's (Windows
    //    rounds it up to whole 4-byte words), the rest of it stays 0.
    const auto rowLength = static_cast<std::size_t>(picture.RowBytes);
    for (std::uint32_t row = 0; row < picture.Height; ++row) {
      std::memcpy(ScanLine(static_cast<int>(row)), picture.Pixels.data() + row * rowLength, rowLength);
    }
  } catch (...) {
    Clear();
    throw;
  }
}
