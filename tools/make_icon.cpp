// Build-time generator of the program icon: a .ico with 16, 32 and 48 pixel images drawn in code.
//
// Usage: make_icon OUTPUT.ico
//
// Each image is a sheet of paper with a folded corner and a blue "C" (with two
// lines of text above it from 32 pixels up) on a transparent background, stored
// as a 32-bit BGRA bitmap with straight alpha followed by its 1-bit mask. The
// file layout: a 6-byte directory header, one 16-byte entry per image, then the
// images; every field little-endian. The drawing uses only arithmetic and sqrt,
// which are exactly rounded, so every run writes the same bytes.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "output_file.h"

namespace {

constexpr int kSamplesPerAxis = 8;
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

struct TRgb {
  double R = 0;
  double G = 0;
  double B = 0;
};

constexpr TRgb kOutline{78, 100, 136};
constexpr TRgb kFoldEdge{150, 170, 202};
constexpr TRgb kPaperTop{255, 255, 255};
constexpr TRgb kPaperBottom{232, 239, 249};
constexpr TRgb kFold{196, 212, 236};
constexpr TRgb kLetter{28, 88, 196};
constexpr TRgb kTextLine{124, 154, 204};
constexpr double kLetterOpening = 0.7;  // tangent of the half-angle of the opening of the "C"
constexpr double kSqrt2 = 1.4142135623730951;

// A line of "text" in pixels: [Left, Right) by [Top, Bottom).
struct TTextLine {
  double Left;
  double Right;
  double Top;
  double Bottom;
};

// The drawing of one image, in pixels, fitted by hand to its size so that edges
// fall on whole pixels: the sheet, its folded corner, the "C" and, when the
// image is large enough, two lines of text above it.
struct TDesign {
  int Size;
  double SheetLeft;
  double SheetRight;
  double SheetTop;
  double SheetBottom;
  double Fold;
  double LetterCentreX;
  double LetterCentreY;
  double LetterOuter;
  double LetterThickness;
  bool HasText;
  std::array<TTextLine, 2> TextLines;
};

// The images, in the order they appear in the file.
constexpr std::array<TDesign, 3> kDesigns{{
    {16, 2, 14, 1, 15, 4, 8, 9, 4, 2, false, {}},
    {32, 6, 26, 2, 30, 8, 16, 20, 7, 3.5, true, {{{10, 18, 8, 9}, {10, 22, 11, 12}}}},
    {48, 9, 39, 3, 45, 12, 24, 30, 10.5, 5, true, {{{15, 27, 11, 13}, {15, 33, 15, 17}}}},
}};

// One sample of the drawing: its colour, or nothing when it falls on the background.
struct TSample {
  bool Opaque = false;
  TRgb Colour;
};

TRgb Mix(const TRgb& from, const TRgb& to, double t) {
  return {from.R + (to.R - from.R) * t, from.G + (to.G - from.G) * t, from.B + (to.B - from.B) * t};
}

// How far, in pixels, inside the sheet (corner cut included) the point lies; negative outside.
double DepthInSheet(const TDesign& design, double x, double y) {
  const double toCut = ((design.SheetRight - x) + (y - design.SheetTop) - design.Fold) / kSqrt2;
  return std::min({x - design.SheetLeft, design.SheetRight - x, y - design.SheetTop, design.SheetBottom - y, toCut});
}

bool InLetter(const TDesign& design, double x, double y) {
  const double dx = x - design.LetterCentreX;
  const double dy = y - design.LetterCentreY;
  const double distance2 = dx * dx + dy * dy;
  const double inner = design.LetterOuter - design.LetterThickness;
  if (distance2 > design.LetterOuter * design.LetterOuter || distance2 < inner * inner) return false;
  return !(dx > 0 && std::fabs(dy) < dx * kLetterOpening);
}

// The folded-down corner: its diagonal is the edge of the sheet and gets the
// outline; the two edges lying on the page get a lighter one.
TSample FoldAt(const TDesign& design, double x, double y) {
  const double left = x - (design.SheetRight - design.Fold);
  const double bottom = (design.SheetTop + design.Fold) - y;
  const double diagonal = ((y - design.SheetTop) - left) / kSqrt2;
  if (std::min({left, bottom, diagonal}) < 0) return {};
  if (diagonal < 1) return {true, kOutline};
  if (left < 1 || bottom < 1) return {true, kFoldEdge};
  return {true, Mix(kFold, kPaperTop, (y - design.SheetTop) / design.Fold * 0.6)};
}

// The drawing at (x, y), in pixels from the top-left corner of the image.
TSample SampleAt(const TDesign& design, double x, double y) {
  if (const TSample fold = FoldAt(design, x, y); fold.Opaque) return fold;
  const double sheet = DepthInSheet(design, x, y);
  if (sheet < 0) return {};
  if (sheet < 1) return {true, kOutline};
  if (InLetter(design, x, y)) return {true, kLetter};
  if (design.HasText) {
    for (const TTextLine& line : design.TextLines) {
      if (x >= line.Left && x < line.Right && y >= line.Top && y < line.Bottom) return {true, kTextLine};
    }
  }
  const double height = design.SheetBottom - design.SheetTop;
  return {true, Mix(kPaperTop, kPaperBottom, (y - design.SheetTop) / height)};
}

std::uint8_t ToByte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::min(255.0, std::max(0.0, value))));
}

// Renders one image as B, G, R, A bytes, rows from the top. The colour of a
// partly covered pixel is the mean of its covered samples and the coverage
// becomes its alpha, as icons use straight, not premultiplied, alpha.
std::vector<std::uint8_t> RenderImage(const TDesign& design) {
  const int size = design.Size;
  std::vector<std::uint8_t> bgra;
  bgra.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  constexpr int kSampleCount = kSamplesPerAxis * kSamplesPerAxis;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      TRgb sum;
      int covered = 0;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          const double x = column + (sx + 0.5) / kSamplesPerAxis;
          const double y = row + (sy + 0.5) / kSamplesPerAxis;
          const TSample sample = SampleAt(design, x, y);
          if (!sample.Opaque) continue;
          sum.R += sample.Colour.R;
          sum.G += sample.Colour.G;
          sum.B += sample.Colour.B;
          ++covered;
        }
      }
      // A fully transparent pixel is stored as zero in all four bytes.
      const double divisor = covered == 0 ? 1 : covered;
      bgra.push_back(ToByte(sum.B / divisor));
      bgra.push_back(ToByte(sum.G / divisor));
      bgra.push_back(ToByte(sum.R / divisor));
      bgra.push_back(ToByte(255.0 * covered / kSampleCount));
    }
  }
  return bgra;
}

void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One image as stored in the file: the bitmap header, whose height counts the
// colour rows and the mask rows together, the colour rows bottom-up, then the
// mask rows bottom-up, each padded to 4 bytes. A set mask bit marks a fully
// transparent pixel.
std::vector<std::uint8_t> EncodeImage(int size, const std::vector<std::uint8_t>& bgra) {
  const std::size_t side = static_cast<std::size_t>(size);
  const std::size_t rowBytes = side * 4;
  const std::size_t maskStride = (side + 31) / 32 * 4;
  const auto imageBytes = static_cast<std::uint32_t>(rowBytes * side + maskStride * side);

  std::vector<std::uint8_t> image;
  AppendLittleEndian(image, kInfoHeaderSize, 4);
  AppendLittleEndian(image, static_cast<std::uint32_t>(side), 4);      // width
  AppendLittleEndian(image, static_cast<std::uint32_t>(side * 2), 4);  // height: colour rows and mask rows
  AppendLittleEndian(image, 1, 2);                                     // planes
  AppendLittleEndian(image, 32, 2);                                    // bits per pixel
  AppendLittleEndian(image, 0, 4);                                     // no compression
  AppendLittleEndian(image, imageBytes, 4);                            // image size
  AppendLittleEndian(image, 0, 4);                                     // horizontal resolution
  AppendLittleEndian(image, 0, 4);                                     // vertical resolution
  AppendLittleEndian(image, 0, 4);                                     // colours used
  AppendLittleEndian(image, 0, 4);                                     // important colours

  for (std::size_t row = side; row-- > 0;) {
    const auto rowStart = bgra.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
    image.insert(image.end(), rowStart, rowStart + static_cast<std::ptrdiff_t>(rowBytes));
  }
  for (std::size_t row = side; row-- > 0;) {
    std::vector<std::uint8_t> mask(maskStride, 0);
    for (std::size_t column = 0; column < side; ++column) {
      if (bgra[row * rowBytes + column * 4 + 3] == 0)
        mask[column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
    }
    image.insert(image.end(), mask.begin(), mask.end());
  }
  return image;
}

// The whole icon file: directory header, one entry per image, then the images in the same order.
std::vector<std::uint8_t> EncodeIcon() {
  std::vector<std::vector<std::uint8_t>> images;
  for (const TDesign& design : kDesigns) images.push_back(EncodeImage(design.Size, RenderImage(design)));

  std::vector<std::uint8_t> icon;
  AppendLittleEndian(icon, 0, 2);  // reserved
  AppendLittleEndian(icon, 1, 2);  // resource type: icon
  AppendLittleEndian(icon, static_cast<std::uint32_t>(images.size()), 2);
  std::size_t offset = kDirectorySize + kEntrySize * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    icon.push_back(static_cast<std::uint8_t>(kDesigns[i].Size));  // width; 0 would mean 256
    icon.push_back(static_cast<std::uint8_t>(kDesigns[i].Size));  // height
    icon.push_back(0);                                            // colour count: not a palette image
    icon.push_back(0);                                            // reserved
    AppendLittleEndian(icon, 1, 2);                               // planes
    AppendLittleEndian(icon, 32, 2);                              // bits per pixel
    AppendLittleEndian(icon, static_cast<std::uint32_t>(images[i].size()), 4);
    AppendLittleEndian(icon, static_cast<std::uint32_t>(offset), 4);
    offset += images[i].size();
  }
  for (const auto& image : images) icon.insert(icon.end(), image.begin(), image.end());
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
    return 2;
  }
  if (!WriteOutputFile(argv[1], EncodeIcon())) {
    std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  return 0;
}
