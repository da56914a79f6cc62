// A device-independent bitmap held in memory: its pixels, size, palette, and how it is drawn.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "base/handles.h"

// A logical palette of `count` colours (1 to 256) given as red, green, blue bytes in a row;
// nothing held when Windows refuses it.
TPaletteHandle MakeLogicalPalette(const std::uint8_t* rgb, int count);

// How the pixels of a bitmap are laid out in memory.
enum class TPixelFormat {
  k8Bit,   // one byte per pixel: an index into the palette, whose colours make the colour table
  k24Bit,  // three bytes per pixel, blue, green, red; no colour table, the palette only serves
           // drawing on a display of 256 colours
  k32Bit,  // four bytes per pixel, blue, green, red and one unused; likewise
};

// A device-independent bitmap (a DIB section) that holds its own state: pixel format, width,
// height and palette. A bitmap of width or height 0 holds no DIB: it is empty, has no rows and
// draws nothing. Rows are numbered from the top, whatever order the DIB keeps them in.
class TBitmap {
 public:
  TBitmap() = default;
  virtual ~TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  // True when the bitmap holds no DIB (width or height 0).
  bool Empty() const { return !dib_.Valid(); }
  // The DIB section, still owned here; nullptr when the bitmap is empty.
  HBITMAP Handle() const { return dib_.Get(); }
  // The palette, still owned here; nullptr when there is none.
  HPALETTE Palette() const { return palette_.Get(); }
  // The number of bytes from one row to the next: the row's pixels rounded up to 4 bytes.
  std::int32_t RowStride() const;

  // Each of these that changes the size or the format makes a new DIB whose pixels are all 0
  // (the palette's first colour, or black); the old pixels are not kept. A value equal to the
  // present one changes nothing. A negative size counts as 0.
  // Throws EIoError, leaving the bitmap empty with size 0 x 0, when the pixels would take
  // more than 2 GiB - 1 bytes (Windows code ERROR_NOT_ENOUGH_MEMORY) or Windows cannot make
  // the DIB (its code).
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetPixelFormat(TPixelFormat pixelFormat);

  // Takes ownership of `palette` (nullptr: no palette), deleting the previous one. Its first 256
  // entries become the colour table of an 8-bit DIB, entries it lacks being black; the pixels
  // stay as they are.
  void SetPalette(HPALETTE palette);

  // No DIB, no palette, size 0 x 0; the pixel format stays.
  void Clear();

  // The first byte of row `row`, row 0 being the top one; the row holds Width() pixels. The
  // address is valid until the size or the format changes. The row must exist.
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;

  // Draws the bitmap at its own size with its top-left corner at (x, y): StretchDraw.
  void Draw(HDC dc, int x, int y) const;

  // Draws the whole bitmap resampled to fill `destination` on `dc`, with the palette selected
  // and realised there first (a display of 256 colours then shows the logo's own colours), and
  // the device context's palette, stretch mode and brush origin put back afterwards. An empty
  // bitmap draws nothing. A failed draw is not reported: a paint has nothing else to do.
  void StretchDraw(HDC dc, const RECT& destination) const;

 private:
  // The header of the DIB with room for a colour table of 256 entries.
  struct TBitmapInfo {
    BITMAPINFOHEADER Header;
    RGBQUAD Colours[256];
  };
  TBitmapInfo Info() const;
  int BitsPerPixel() const;
  void MakeDib();
  void CopyColoursIntoDib();

  TPixelFormat pixelFormat_ = TPixelFormat::k8Bit;
  int width_ = 0;
  int height_ = 0;
  TPaletteHandle palette_;
  std::array<RGBQUAD, 256> colours_{};  // the palette's entries as a colour table
  TBitmapHandle dib_;
  std::uint8_t* bits_ = nullptr;  // the DIB's pixels, bottom row first; owned by dib_
};
