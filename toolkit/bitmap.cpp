// A device-independent bitmap held in memory: its pixels, size, palette, and how it is drawn.
#include "toolkit/bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "base/errors.h"

namespace {

// Selects a palette into a device context and realises it for as long as it lives, then selects
// back the palette that was there before. SelectObject does not take palettes.
class TPaletteSelection {
 public:
  TPaletteSelection(HDC dc, HPALETTE palette)
      : dc_(dc), previous_(palette != nullptr ? SelectPalette(dc, palette, FALSE) : nullptr) {
    // FALSE above: Windows realises the palette in the foreground when the window is the active
    // one, in the background otherwise.
    if (previous_ != nullptr) RealizePalette(dc);
  }
  TPaletteSelection(const TPaletteSelection&) = delete;
  TPaletteSelection& operator=(const TPaletteSelection&) = delete;
  ~TPaletteSelection() {
    if (previous_ != nullptr) SelectPalette(dc_, previous_, TRUE);
  }

 private:
  HDC dc_;
  HPALETTE previous_;
};

// Sets the halftone stretch mode on a device context for as long as it lives, then puts back
// the mode and the brush origin that were there before.
class THalftoneScope {
 public:
  explicit THalftoneScope(HDC dc) : dc_(dc), previousMode_(SetStretchBltMode(dc, HALFTONE)) {
    // Windows moves the brush origin when the halftone mode is set: it must be set again after.
    SetBrushOrgEx(dc, 0, 0, &previousOrigin_);
  }
  THalftoneScope(const THalftoneScope&) = delete;
  THalftoneScope& operator=(const THalftoneScope&) = delete;
  ~THalftoneScope() {
    if (previousMode_ != 0) SetStretchBltMode(dc_, previousMode_);
    SetBrushOrgEx(dc_, previousOrigin_.x, previousOrigin_.y, nullptr);
  }

 private:
  HDC dc_;
  int previousMode_;
  POINT previousOrigin_{};
};

}  // namespace

int TBitmap::BitsPerPixel() const {
  switch (pixelFormat_) {
    case TPixelFormat::k8Bit:
      return 8;
    case TPixelFormat::k24Bit:
      return 24;
    case TPixelFormat::k32Bit:
      return 32;
  }
  return 8;
}

std::int32_t TBitmap::RowStride() const {
  // Each DIB row is padded to a whole number of 32-bit words.
  const std::int64_t bits = static_cast<std::int64_t>(width_) * BitsPerPixel();
  return static_cast<std::int32_t>((bits + 31) / 32 * 4);
}

TBitmap::TBitmapInfo TBitmap::Info() const {
  TBitmapInfo info{};
  info.Header.biSize = sizeof info.Header;
  info.Header.biWidth = width_;
  info.Header.biHeight = height_;  // positive: the bottom row comes first in memory
  info.Header.biPlanes = 1;
  info.Header.biBitCount = static_cast<WORD>(BitsPerPixel());
  info.Header.biCompression = BI_RGB;
  if (pixelFormat_ == TPixelFormat::k8Bit) {
    info.Header.biClrUsed = static_cast<DWORD>(colours_.size());
    std::copy(colours_.begin(), colours_.end(), info.Colours);
  }
  return info;
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MakeDib();
}

void TBitmap::SetPixelFormat(TPixelFormat pixelFormat) {
  if (pixelFormat == pixelFormat_) return;
  pixelFormat_ = pixelFormat;
  MakeDib();
}

void TBitmap::Clear() {
  dib_.Reset();
  bits_ = nullptr;
  width_ = 0;
  height_ = 0;
  SetPalette(nullptr);
}

// Replaces the DIB with one of the present size and format, all pixels 0; none when the width
// or the height is 0.
void TBitmap::MakeDib() {
  dib_.Reset();
  bits_ = nullptr;
  if (width_ == 0 || height_ == 0) return;
  const std::int64_t byteCount = static_cast<std::int64_t>(RowStride()) * height_;
  if (byteCount > std::numeric_limits<std::int32_t>::max()) {
    width_ = 0;
    height_ = 0;
    throw EIoError("bitmap too large", ERROR_NOT_ENOUGH_MEMORY);
  }
  const TBitmapInfo info = Info();
  void* bits = nullptr;
  dib_.Reset(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib_.Valid() || bits == nullptr) {
    const DWORD windowsError = GetLastError();
    dib_.Reset();
    width_ = 0;
    height_ = 0;
    throw EIoError("cannot make the bitmap", windowsError);
  }
  bits_ = static_cast<std::uint8_t*>(bits);
  // Windows hands out fresh pages, but says nothing of their contents: rows that are never
  // written (image data that end early) must show the first colour.
  std::memset(bits_, 0, static_cast<std::size_t>(byteCount));
}

TPaletteHandle MakeLogicalPalette(const std::uint8_t* rgb, int count) {
  if (count < 1 || count > 256) return TPaletteHandle();
  // LOGPALETTE declares one entry; the others follow it in the same block.
  struct {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
  } logical{};
  logical.palVersion = 0x300;
  logical.palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) logical.palPalEntry[i] = PALETTEENTRY{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
  return TPaletteHandle(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical)));
}

void TBitmap::SetPalette(HPALETTE palette) {
  if (palette != palette_.Get()) palette_.Reset(palette);
  colours_.fill(RGBQUAD{});
  if (palette != nullptr) {
    PALETTEENTRY entries[256] = {};
    const UINT count = GetPaletteEntries(palette, 0, 256, entries);
    for (UINT i = 0; i < count && i < 256; ++i) {
      colours_[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    }
  }
  CopyColoursIntoDib();
}

// Gives an 8-bit DIB the colour table of the palette, for whoever uses Handle(); the drawing
// here hands Windows the table itself. Not checked: a DIB whose table Windows refused still
// draws right here.
void TBitmap::CopyColoursIntoDib() {
  if (Empty() || pixelFormat_ != TPixelFormat::k8Bit) return;
  const TDcHandle dc(CreateCompatibleDC(nullptr));
  if (!dc.Valid()) return;
  // Declared after the device context, so the DIB is out of it before it is deleted.
  const TObjectSelection selection(dc.Get(), dib_.Get());
  if (selection.Selected()) SetDIBColorTable(dc.Get(), 0, static_cast<UINT>(colours_.size()), colours_.data());
}

std::uint8_t* TBitmap::ScanLine(int row) {
  assert(!Empty() && row >= 0 && row < height_);
  // The DIB keeps its bottom row first, so the top row is the last one in memory.
  return bits_ + static_cast<std::ptrdiff_t>(height_ - 1 - row) * RowStride();
}

const std::uint8_t* TBitmap::ScanLine(int row) const { return const_cast<TBitmap*>(this)->ScanLine(row); }

void TBitmap::Draw(HDC dc, int x, int y) const { StretchDraw(dc, RECT{x, y, x + width_, y + height_}); }

void TBitmap::StretchDraw(HDC dc, const RECT& destination) const {
  if (Empty() || dc == nullptr) return;
  const TPaletteSelection palette(dc, palette_.Get());
  // HALFTONE filters instead of picking pixels: shrunk, each destination pixel takes the
  // average colour of the block of source pixels it covers (a box filter); enlarged, it blends
  // the nearest source pixels, so edges show no steps. The default mode (BLACKONWHITE) would
  // drop whole rows and columns and merge them with AND, darkening the picture.
  const THalftoneScope halftone(dc);
  const TBitmapInfo info = Info();
  StretchDIBits(dc, destination.left, destination.top, destination.right - destination.left,
                destination.bottom - destination.top, 0, 0, width_, height_, bits_,
                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}
