// Bitmaps: rows counted from the top of a DIB kept bottom-up, the palette as its colour table,
// drawing through the palette, and the sizes that hold no DIB or are refused.
#include "toolkit/bitmap.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/handles.h"

namespace {

HPALETTE MakeTestPalette(const std::vector<COLORREF>& colours) {
  std::vector<std::uint8_t> rgb;
  for (const COLORREF colour : colours)
    rgb.insert(rgb.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
  return MakeLogicalPalette(rgb.data(), static_cast<int>(colours.size())).Release();
}

// A 32-bit canvas in memory, rows from the top, to draw on and read back.
class TCanvas {
 public:
  TCanvas(int width, int height) : width_(width), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    pixels_ = static_cast<std::uint32_t*>(bits);
    selection_.emplace(dc_.Get(), bitmap_.Get());
    for (int i = 0; i < width * height; ++i) pixels_[i] = kBackground;
  }
  HDC Dc() const { return dc_.Get(); }
  // 0xRRGGBB at (x, y), once the drawing is flushed.
  std::uint32_t At(int x, int y) const {
    GdiFlush();
    return pixels_[y * width_ + x] & 0xFFFFFF;
  }

  static constexpr std::uint32_t kBackground = 0x123456;

 private:
  int width_;
  TDcHandle dc_;
  TBitmapHandle bitmap_;
  std::uint32_t* pixels_ = nullptr;
  std::optional<TObjectSelection> selection_;  // goes first, before the bitmap is deleted
};

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

COLORREF Ref(std::uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// 3 x 2 pixels: red, green, blue on top; white, red, green below.
void MakeSmallPicture(TBitmap& bitmap) {
  bitmap.SetPalette(MakeTestPalette({Ref(kRed), Ref(kGreen), Ref(kBlue), Ref(kWhite)}));
  bitmap.SetSize(3, 2);
  const std::uint8_t top[] = {0, 1, 2};
  const std::uint8_t bottom[] = {3, 0, 1};
  std::copy(std::begin(top), std::end(top), bitmap.ScanLine(0));
  std::copy(std::begin(bottom), std::end(bottom), bitmap.ScanLine(1));
}

TEST(BitmapTest, RowZeroIsTheTopRowOfABottomUpDib) {
  for (const TPixelFormat format : {TPixelFormat::k8Bit, TPixelFormat::k24Bit, TPixelFormat::k32Bit}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(5, 3);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap.Handle(), sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_GT(section.dsBmih.biHeight, 0) << "not kept bottom-up";
    const int bitsPerPixel = section.dsBmih.biBitCount;
    // Rows are padded to whole 32-bit words.
    EXPECT_EQ(bitmap.RowStride(), (5 * bitsPerPixel + 31) / 32 * 4) << bitsPerPixel;
    EXPECT_EQ(bitmap.RowStride(), section.dsBm.bmWidthBytes);
    auto* bottomRow = static_cast<std::uint8_t*>(section.dsBm.bmBits);
    EXPECT_EQ(bitmap.ScanLine(2), bottomRow);
    EXPECT_EQ(bitmap.ScanLine(0), bottomRow + 2 * bitmap.RowStride());
  }
}

TEST(BitmapTest, DrawsThroughThePaletteWithTheTopRowOnTop) {
  TBitmap bitmap;
  MakeSmallPicture(bitmap);
  TCanvas canvas(6, 4);
  bitmap.Draw(canvas.Dc(), 1, 1);
  const std::uint32_t expected[4][6] = {
      {TCanvas::kBackground, TCanvas::kBackground, TCanvas::kBackground, TCanvas::kBackground, TCanvas::kBackground,
       TCanvas::kBackground},
      {TCanvas::kBackground, kRed, kGreen, kBlue, TCanvas::kBackground, TCanvas::kBackground},
      {TCanvas::kBackground, kWhite, kRed, kGreen, TCanvas::kBackground, TCanvas::kBackground},
      {TCanvas::kBackground, TCanvas::kBackground, TCanvas::kBackground, TCanvas::kBackground, TCanvas::kBackground,
       TCanvas::kBackground},
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.At(x, y), expected[y][x]) << x << ", " << y;
  }
  // The device context's stretch mode is left as it was.
  EXPECT_EQ(GetStretchBltMode(canvas.Dc()), BLACKONWHITE);
}

TEST(BitmapTest, StretchDrawFillsTheDestinationRectangleEnlargedOrShrunk) {
  // 8 x 8 pixels in four squares of one colour each: red, green on top; white, blue below.
  TBitmap bitmap;
  bitmap.SetPalette(MakeTestPalette({Ref(kRed), Ref(kGreen), Ref(kBlue), Ref(kWhite)}));
  bitmap.SetSize(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) bitmap.ScanLine(y)[x] = static_cast<std::uint8_t>(y < 4 ? x / 4 : (x < 4 ? 3 : 2));
  }
  for (const int side : {24, 4}) {
    TCanvas canvas(side + 2, side + 2);
    bitmap.StretchDraw(canvas.Dc(), RECT{1, 1, side + 1, side + 1});
    for (int y = 0; y < side + 2; ++y) {
      for (int x = 0; x < side + 2; ++x) {
        const bool inside = x >= 1 && x <= side && y >= 1 && y <= side;
        EXPECT_EQ(canvas.At(x, y) != TCanvas::kBackground, inside) << side << ": " << x << ", " << y;
      }
    }
    // Whatever the filter blends along the edges between the squares, their corners keep
    // their colours.
    EXPECT_EQ(canvas.At(1, 1), kRed) << side;
    EXPECT_EQ(canvas.At(side, 1), kGreen) << side;
    EXPECT_EQ(canvas.At(1, side), kWhite) << side;
    EXPECT_EQ(canvas.At(side, side), kBlue) << side;
  }
}

TEST(BitmapTest, TheOwnedPaletteIsTheColourTableAndIsDeletedWhenReplaced) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  const HPALETTE first = MakeTestPalette({Ref(kRed), Ref(kGreen)});
  bitmap.SetPalette(first);
  EXPECT_EQ(bitmap.Palette(), first);

  const TDcHandle dc(CreateCompatibleDC(nullptr));
  RGBQUAD table[256] = {};
  {
    const TObjectSelection selection(dc.Get(), bitmap.Handle());
    ASSERT_EQ(GetDIBColorTable(dc.Get(), 0, 256, table), 256u);
  }
  EXPECT_EQ(table[0].rgbRed, 0xFF);
  EXPECT_EQ(table[1].rgbGreen, 0xFF);
  EXPECT_EQ(table[2].rgbRed | table[2].rgbGreen | table[2].rgbBlue, 0) << "entries the palette lacks are black";

  bitmap.SetPalette(MakeTestPalette({Ref(kBlue)}));
  EXPECT_EQ(GetObjectType(first), 0u) << "the replaced palette is still there";
  {
    const TObjectSelection selection(dc.Get(), bitmap.Handle());
    ASSERT_EQ(GetDIBColorTable(dc.Get(), 0, 256, table), 256u);
  }
  EXPECT_EQ(table[0].rgbBlue, 0xFF);
  EXPECT_EQ(table[0].rgbRed, 0);
  EXPECT_EQ(table[1].rgbGreen, 0);
}

TEST(BitmapTest, ANewSizeGivesZeroPixelsAndSizeZeroHoldsNoDib) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  bitmap.SetSize(4, 2);
  ASSERT_FALSE(bitmap.Empty());
  bitmap.ScanLine(0)[0] = 7;
  bitmap.SetSize(4, 2);  // the same size: nothing changes
  EXPECT_EQ(bitmap.ScanLine(0)[0], 7);
  bitmap.SetWidth(3);
  EXPECT_EQ(bitmap.ScanLine(0)[0], 0);

  for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
    bitmap.SetSize(width, height);
    EXPECT_TRUE(bitmap.Empty()) << width << " x " << height;
    EXPECT_EQ(bitmap.Handle(), nullptr);
  }
  // An empty bitmap draws nothing.
  TCanvas canvas(2, 2);
  bitmap.StretchDraw(canvas.Dc(), RECT{0, 0, 2, 2});
  EXPECT_EQ(canvas.At(0, 0), TCanvas::kBackground);
}

TEST(BitmapTest, PixelsBeyondTwoGibibytesAreRefusedAndLeaveTheBitmapEmpty) {
  TBitmap bitmap;
  MakeSmallPicture(bitmap);
  bitmap.SetPixelFormat(TPixelFormat::k32Bit);
  try {
    bitmap.SetSize(30'000, 20'000);  // 2.4 GB of 32-bit pixels
    ADD_FAILURE() << "a bitmap of 2.4 GB was made";
  } catch (const EIoError& error) {
    EXPECT_EQ(error.WindowsError(), static_cast<std::uint32_t>(ERROR_NOT_ENOUGH_MEMORY));
  }
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
}

}  // namespace
