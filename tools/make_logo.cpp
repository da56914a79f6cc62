// Build-time generator of the wizard's side logo: a 120 x 260 palette PNG drawn in code.
//
// Usage: make_logo OUTPUT.png
//
// The picture is a blue gradient with a sheet of paper, a few lines of text and
// a quill, and a faint "C" near the bottom. It is drawn with 4 x 4 samples per
// pixel, reduced to at most 256 colours and written as exactly IHDR, PLTE (256
// entries), one IDAT at the best zlib level, and IEND. The drawing uses only
// arithmetic, sqrt and floor, which are exactly rounded, so every run writes the
// same bytes.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "output_file.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 260;
constexpr int kSamplesPerAxis = 4;
constexpr std::size_t kPaletteSize = 256;

struct TColour {
  double R = 0;
  double G = 0;
  double B = 0;
};

constexpr TColour Rgb(int r, int g, int b) {
  return {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)};
}

constexpr TColour kGradientTop = Rgb(10, 34, 82);
constexpr TColour kGradientBottom = Rgb(64, 128, 198);
constexpr TColour kWhite = Rgb(255, 255, 255);
constexpr TColour kShadow = Rgb(4, 16, 40);
constexpr TColour kPaperTop = Rgb(255, 255, 255);
constexpr TColour kPaperBottom = Rgb(236, 242, 250);
constexpr TColour kFold = Rgb(196, 212, 234);
constexpr TColour kHeading = Rgb(34, 82, 154);
constexpr TColour kTextLine = Rgb(146, 168, 202);
constexpr TColour kVaneTip = Rgb(250, 222, 142);
constexpr TColour kVaneBase = Rgb(222, 164, 58);
constexpr TColour kVaneEdge = Rgb(168, 112, 34);
constexpr TColour kShaft = Rgb(120, 76, 26);
constexpr TColour kNib = Rgb(40, 50, 64);

// The sheet of paper, its folded top-right corner and the shadow it casts.
constexpr double kSheetLeft = 20;
constexpr double kSheetRight = 100;
constexpr double kSheetTop = 52;
constexpr double kSheetBottom = 166;
constexpr double kFoldSize = 16;
constexpr double kShadowOffsetX = 3;
constexpr double kShadowOffsetY = 4;
constexpr double kShadowSoftness = 5;

// A line of "text": a capsule from (Left, Y) to (Right, Y).
struct TTextLine {
  double Left;
  double Right;
  double Y;
  double Radius;
  TColour Colour;
};

constexpr std::array<TTextLine, 8> kTextLines{{
    {30, 64, 70, 2.4, kHeading},
    {30, 88, 84, 1.3, kTextLine},
    {30, 84, 94, 1.3, kTextLine},
    {30, 90, 104, 1.3, kTextLine},
    {30, 80, 114, 1.3, kTextLine},
    {30, 87, 124, 1.3, kTextLine},
    {30, 90, 134, 1.3, kTextLine},
    {30, 56, 144, 1.3, kTextLine},
}};

// The quill lies across the sheet, its nib resting where the last line stops.
constexpr double kNibX = 58.5;
constexpr double kNibY = 144.5;
constexpr double kQuillTipX = 113;
constexpr double kQuillTipY = 56;
constexpr double kQuillBend = 6;       // sideways bow of the quill at its tip, in pixels
constexpr double kNibEnd = 0.16;       // fraction of the length taken by the metal nib
constexpr double kVaneStart = 0.30;    // where the feather begins along the quill
constexpr double kVaneLeftWidth = 11;  // widest half-vane on each side, in pixels
constexpr double kVaneRightWidth = 7;

// The faint brand letter near the bottom: a ring open towards the right.
constexpr double kLetterCentreX = 60;
constexpr double kLetterCentreY = 218;
constexpr double kLetterOuter = 30;
constexpr double kLetterInner = 21;
constexpr double kLetterOpening = 0.75;  // tangent of the half-angle of the opening
constexpr double kLetterAlpha = 0.14;

TColour Mix(const TColour& below, const TColour& above, double alpha) {
  return {below.R + (above.R - below.R) * alpha, below.G + (above.G - below.G) * alpha,
          below.B + (above.B - below.B) * alpha};
}

double Clamp01(double value) { return std::min(1.0, std::max(0.0, value)); }

TColour Background(double y) {
  // Slightly eased, so the deep blue holds a little longer at the top.
  const double t = y / kHeight;
  return Mix(kGradientTop, kGradientBottom, t * (0.6 + 0.4 * t));
}

bool InLetter(double x, double y) {
  const double dx = x - kLetterCentreX;
  const double dy = y - kLetterCentreY;
  const double distance2 = dx * dx + dy * dy;
  if (distance2 > kLetterOuter * kLetterOuter || distance2 < kLetterInner * kLetterInner) return false;
  return !(dx > 0 && std::fabs(dy) < dx * kLetterOpening);
}

// Distance from the point to the rectangle; zero inside.
double DistanceToRectangle(double x, double y, double left, double top, double right, double bottom) {
  const double dx = std::max({left - x, 0.0, x - right});
  const double dy = std::max({top - y, 0.0, y - bottom});
  return std::sqrt(dx * dx + dy * dy);
}

bool InSheet(double x, double y) {
  return x >= kSheetLeft && x < kSheetRight && y >= kSheetTop && y < kSheetBottom &&
         (kSheetRight - x) + (y - kSheetTop) >= kFoldSize;
}

// Distance from the point to the outline of the sheet with its corner cut; zero
// inside. Close to the cut corner it is only a near measure, which a soft shadow allows.
double DistanceToSheet(double x, double y) {
  constexpr double kSqrt2 = 1.4142135623730951;
  const double toCut = ((x - y) - (kSheetRight - kSheetTop - kFoldSize)) / kSqrt2;
  return std::max(toCut, DistanceToRectangle(x, y, kSheetLeft, kSheetTop, kSheetRight, kSheetBottom));
}

// The corner of the sheet folded down over the page.
bool InFold(double x, double y) {
  return x >= kSheetRight - kFoldSize && y < kSheetTop + kFoldSize && x - (kSheetRight - kFoldSize) <= y - kSheetTop;
}

bool InTextLine(const TTextLine& line, double x, double y) {
  const double nearestX = std::min(line.Right, std::max(line.Left, x));
  const double dx = x - nearestX;
  const double dy = y - line.Y;
  return dx * dx + dy * dy <= line.Radius * line.Radius;
}

// Paints the quill over `colour` when the point lies on it.
TColour PaintQuill(double x, double y, TColour colour) {
  const double axisX = kQuillTipX - kNibX;
  const double axisY = kQuillTipY - kNibY;
  const double length2 = axisX * axisX + axisY * axisY;
  const double length = std::sqrt(length2);
  // u runs from 0 at the nib to 1 at the tip; v is the signed sideways distance
  // in pixels, positive to the left of the quill seen from the nib.
  const double u = ((x - kNibX) * axisX + (y - kNibY) * axisY) / length2;
  if (u < 0 || u > 1) return colour;
  const double v = ((x - kNibX) * -axisY + (y - kNibY) * axisX) / length - kQuillBend * u * u;

  if (u < kNibEnd) {
    const double halfWidth = 2.6 * (u / kNibEnd);
    if (std::fabs(v) > halfWidth) return colour;
    // The slit of the nib shows the paper through it.
    return (std::fabs(v) < 0.35 && u < kNibEnd * 0.6) ? Mix(kNib, kWhite, 0.55) : kNib;
  }

  const double span = (u - kVaneStart) / (1 - kVaneStart);
  if (span > 0) {
    // Each half-vane swells and narrows again to a point at the tip.
    const double profile = std::sqrt(span) * (1 - span) * 2.6;
    const double halfWidth = (v > 0 ? kVaneLeftWidth : kVaneRightWidth) * profile;
    if (std::fabs(v) <= halfWidth) {
      const double edge = halfWidth - std::fabs(v);
      TColour vane = Mix(kVaneBase, kVaneTip, span);
      // Barbs: thin darker strokes slanting back towards the shaft.
      const double barb = u * length * 0.55 - std::fabs(v) * 0.45;
      if (barb - std::floor(barb) < 0.22) vane = Mix(vane, kVaneEdge, 0.35);
      if (edge < 0.9) vane = Mix(vane, kVaneEdge, 0.8);
      colour = vane;
    }
  }
  if (std::fabs(v) < 0.8 * (1.15 - u)) colour = kShaft;
  return colour;
}

// The colour of the picture at the point (x, y), in pixel units.
TColour SceneAt(double x, double y) {
  TColour colour = Background(y);
  if (InLetter(x, y)) colour = Mix(colour, kWhite, kLetterAlpha);

  const double shadowDistance = DistanceToSheet(x - kShadowOffsetX, y - kShadowOffsetY);
  colour = Mix(colour, kShadow, 0.45 * Clamp01(1 - shadowDistance / kShadowSoftness));

  // The flap lies on the sheet, so it is tested first.
  if (InFold(x, y)) {
    colour = Mix(kFold, kWhite, (y - kSheetTop) / kFoldSize * 0.5);
  } else if (InSheet(x, y)) {
    colour = Mix(kPaperTop, kPaperBottom, (y - kSheetTop) / (kSheetBottom - kSheetTop));
    for (const TTextLine& line : kTextLines) {
      if (InTextLine(line, x, y)) colour = line.Colour;
    }
  }
  return PaintQuill(x, y, colour);
}

std::uint8_t ToByte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::min(255.0, std::max(0.0, value))));
}

// Renders the picture as 0xRRGGBB values, row by row from the top.
std::vector<std::uint32_t> RenderPicture() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  constexpr double kStep = 1.0 / kSamplesPerAxis;
  constexpr double kSampleCount = kSamplesPerAxis * kSamplesPerAxis;
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      TColour sum;
      for (int sy = 0; sy < kSamplesPerAxis; ++sy) {
        for (int sx = 0; sx < kSamplesPerAxis; ++sx) {
          const TColour sample = SceneAt(column + (sx + 0.5) * kStep, row + (sy + 0.5) * kStep);
          sum.R += sample.R;
          sum.G += sample.G;
          sum.B += sample.B;
        }
      }
      pixels[static_cast<std::size_t>(row) * kWidth + column] =
          static_cast<std::uint32_t>(ToByte(sum.R / kSampleCount)) << 16 |
          static_cast<std::uint32_t>(ToByte(sum.G / kSampleCount)) << 8 | ToByte(sum.B / kSampleCount);
    }
  }
  return pixels;
}

struct TColourCount {
  std::uint32_t Rgb;
  std::uint32_t Count;
};

int Channel(std::uint32_t rgb, int channel) { return static_cast<int>((rgb >> (16 - 8 * channel)) & 0xFF); }

// A box of the median cut: the colours [Begin, End) of the histogram.
struct TBox {
  std::size_t Begin;
  std::size_t End;
};

// The channel with the widest spread in the box, and that spread.
std::pair<int, int> WidestChannel(const std::vector<TColourCount>& colours, const TBox& box) {
  std::pair<int, int> widest{0, -1};
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255;
    int high = 0;
    for (std::size_t i = box.Begin; i < box.End; ++i) {
      low = std::min(low, Channel(colours[i].Rgb, channel));
      high = std::max(high, Channel(colours[i].Rgb, channel));
    }
    if (high - low > widest.second) widest = {channel, high - low};
  }
  return widest;
}

// Reduces the picture to at most kPaletteSize colours by median cut; fills
// `palette` with the colours used and `indices` with one palette index per pixel.
void Quantise(const std::vector<std::uint32_t>& pixels, std::vector<std::uint32_t>& palette,
              std::vector<std::uint8_t>& indices) {
  std::unordered_map<std::uint32_t, std::uint32_t> counts;
  for (std::uint32_t rgb : pixels) ++counts[rgb];
  std::vector<TColourCount> colours;
  for (const auto& [rgb, count] : counts) colours.push_back({rgb, count});
  // A fixed order, whatever order the hash map happened to give.
  std::sort(colours.begin(), colours.end(), [](const TColourCount& a, const TColourCount& b) { return a.Rgb < b.Rgb; });

  std::vector<TBox> boxes{{0, colours.size()}};
  while (boxes.size() < kPaletteSize) {
    // Split the box that holds the largest error, spread squared times pixel
    // count, so the wide areas of gradient get the colours; the first box on a tie.
    std::size_t chosen = boxes.size();
    int chosenChannel = 0;
    std::uint64_t chosenError = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].End - boxes[b].Begin < 2) continue;
      const auto [channel, spread] = WidestChannel(colours, boxes[b]);
      std::uint64_t count = 0;
      for (std::size_t i = boxes[b].Begin; i < boxes[b].End; ++i) count += colours[i].Count;
      const std::uint64_t error = static_cast<std::uint64_t>(spread) * static_cast<std::uint64_t>(spread) * count;
      if (error > chosenError) {
        chosen = b;
        chosenChannel = channel;
        chosenError = error;
      }
    }
    if (chosen == boxes.size()) break;  // every box holds a single colour
    const TBox box = boxes[chosen];
    const int channel = chosenChannel;
    std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.Begin),
              colours.begin() + static_cast<std::ptrdiff_t>(box.End),
              [channel](const TColourCount& a, const TColourCount& b) {
                const int ca = Channel(a.Rgb, channel);
                const int cb = Channel(b.Rgb, channel);
                return ca != cb ? ca < cb : a.Rgb < b.Rgb;
              });
    std::uint64_t total = 0;
    for (std::size_t i = box.Begin; i < box.End; ++i) total += colours[i].Count;
    // Cut where half the pixels of the box lie on each side, leaving both halves non-empty.
    std::uint64_t running = 0;
    std::size_t cut = box.Begin + 1;
    for (std::size_t i = box.Begin; i + 1 < box.End; ++i) {
      running += colours[i].Count;
      cut = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[chosen] = {box.Begin, cut};
    boxes.push_back({cut, box.End});
  }

  std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
  palette.clear();
  for (const TBox& box : boxes) {
    std::array<std::uint64_t, 3> sums{};
    std::uint64_t total = 0;
    for (std::size_t i = box.Begin; i < box.End; ++i) {
      for (int channel = 0; channel < 3; ++channel)
        sums[channel] += static_cast<std::uint64_t>(Channel(colours[i].Rgb, channel)) * colours[i].Count;
      total += colours[i].Count;
      indexOf[colours[i].Rgb] = static_cast<std::uint8_t>(palette.size());
    }
    std::uint32_t mean = 0;
    for (int channel = 0; channel < 3; ++channel)
      mean = mean << 8 | static_cast<std::uint32_t>((sums[channel] + total / 2) / total);
    palette.push_back(mean);
  }
  indices.clear();
  for (std::uint32_t rgb : pixels) indices.push_back(indexOf.at(rgb));
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends one chunk: length, type, data and the CRC of type and data.
void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  AppendBigEndian32(out, static_cast<std::uint32_t>(crc));
}

// Encodes the palette picture as a PNG. Returns false when zlib fails.
bool EncodePng(const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& indices,
               std::vector<std::uint8_t>& png) {
  png.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});

  std::vector<std::uint8_t> header;
  AppendBigEndian32(header, kWidth);
  AppendBigEndian32(header, kHeight);
  // Bit depth 8, colour type 3 (palette), deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 3, 0, 0, 0});
  AppendChunk(png, "IHDR", header);

  // Every one of the 256 entries is written; those the picture does not use stay black.
  std::vector<std::uint8_t> entries(kPaletteSize * 3, 0);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    entries[i * 3] = static_cast<std::uint8_t>(palette[i] >> 16);
    entries[i * 3 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    entries[i * 3 + 2] = static_cast<std::uint8_t>(palette[i]);
  }
  AppendChunk(png, "PLTE", entries);

  // Each row: filter type 0 (none), then one palette index per pixel.
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(kWidth + 1) * kHeight);
  for (int row = 0; row < kHeight; ++row) {
    raw.push_back(0);
    const auto rowStart = indices.begin() + static_cast<std::ptrdiff_t>(row) * kWidth;
    raw.insert(raw.end(), rowStart, rowStart + kWidth);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);
  AppendChunk(png, "IDAT", packed);

  AppendChunk(png, "IEND", {});
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_logo OUTPUT.png\n");
    return 2;
  }
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  Quantise(RenderPicture(), palette, indices);

  std::vector<std::uint8_t> png;
  if (!EncodePng(palette, indices, png)) {
    std::fprintf(stderr, "make_logo: zlib could not compress the picture\n");
    return 1;
  }
  if (!WriteOutputFile(argv[1], png)) {
    std::fprintf(stderr, "make_logo: cannot write %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  return 0;
}
