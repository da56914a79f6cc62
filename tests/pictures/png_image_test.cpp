// The logo reader: the shipped logo to the byte, small pictures written here with zlib (split
// image data, other chunks, row filters, data that end early), and every picture it refuses.
#include "pictures/png_image.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/resource_stream.h"
#include "tests/payload/zlib_test_streams.h"

namespace {

// ---- A tiny PNG writer ----

const std::string kSignature("\x89PNG\r\n\x1A\n", 8);

std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// Length, type, body and the CRC of type and body (or a wrong one).
std::string Chunk(const std::string& type, const std::string& body, bool rightCheck = true) {
  const std::string typed = type + body;
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  if (!rightCheck) crc ^= 0xFFFFFFFFu;
  return BigEndian32(static_cast<std::uint32_t>(body.size())) + typed + BigEndian32(static_cast<std::uint32_t>(crc));
}

// Width, height, 8 bits, palette colour type, deflate, adaptive filters, not interlaced.
std::string HeaderBody(std::uint32_t width, std::uint32_t height) {
  return BigEndian32(width) + BigEndian32(height) + std::string("\x08\x03\x00\x00\x00", 5);
}

std::string PaletteBody(int entries) {
  std::string body;
  for (int i = 0; i < entries; ++i) {
    body += static_cast<char>(i * 3);
    body += static_cast<char>(255 - i);
    body += static_cast<char>(i * 7);
  }
  return body;
}

std::string Png(const std::vector<std::string>& chunks) {
  std::string png = kSignature;
  for (const std::string& chunk : chunks) png += chunk;
  return png;
}

// A picture as rows of palette indices, top row first.
using TRows = std::vector<std::string>;

TRows SampleRows(int width, int height) {
  TRows rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '\0'));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rows[y][x] = static_cast<char>((x * x * 7 + y * 31 + x * y) % 251);
  }
  return rows;
}

int PaethPredictor(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? up : upLeft;
}

// The image data before compression: each row as the filter of `filterOf(row)` turns it, after
// its filter type byte.
template <typename TFilterOf>
std::string Scanlines(const TRows& rows, TFilterOf filterOf) {
  std::string out;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const int filter = filterOf(static_cast<int>(y));
    out += static_cast<char>(filter);
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const int raw = static_cast<std::uint8_t>(rows[y][x]);
      const int left = x > 0 ? static_cast<std::uint8_t>(rows[y][x - 1]) : 0;
      const int up = y > 0 ? static_cast<std::uint8_t>(rows[y - 1][x]) : 0;
      const int upLeft = x > 0 && y > 0 ? static_cast<std::uint8_t>(rows[y - 1][x - 1]) : 0;
      const int predicted[] = {0, left, up, (left + up) / 2, PaethPredictor(left, up, upLeft)};
      out += static_cast<char>(raw - predicted[filter]);
    }
  }
  return out;
}

std::string Unfiltered(const TRows& rows) {
  return Scanlines(rows, [](int) { return 0; });
}

// ---- Reading ----

void Fill(TMemoryStream& stream, const std::string& bytes) {
  stream.Clear();
  stream.WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  stream.SetPosition(0);
}

void Load(TPNGImage& image, const std::string& png) {
  TMemoryStream stream;
  Fill(stream, png);
  image.LoadFromStream(stream);
}

TRows RowsOf(const TPNGImage& image) {
  TRows rows;
  for (int y = 0; y < image.Height(); ++y) {
    rows.emplace_back(reinterpret_cast<const char*>(image.ScanLine(y)), static_cast<std::size_t>(image.Width()));
  }
  return rows;
}

std::string PaletteOf(const TPNGImage& image) {
  PALETTEENTRY entries[256];
  const UINT count = GetPaletteEntries(image.Palette(), 0, 256, entries);
  std::string body;
  for (UINT i = 0; i < count; ++i) {
    body += static_cast<char>(entries[i].peRed);
    body += static_cast<char>(entries[i].peGreen);
    body += static_cast<char>(entries[i].peBlue);
    if (entries[i].peFlags != 0) ADD_FAILURE() << "entry " << i << " has flags";
  }
  return body;
}

void ExpectEmpty(const TPNGImage& image, const char* what) {
  EXPECT_TRUE(image.Empty()) << what;
  EXPECT_EQ(image.Width(), 0) << what;
  EXPECT_EQ(image.Height(), 0) << what;
  EXPECT_EQ(image.Palette(), nullptr) << what;
}

// A stream that fails the test when anything at or after `limit` is read.
class TGuardedStream final : public TStream {
 public:
  TGuardedStream(const std::string& bytes, std::size_t limit) : limit_(static_cast<std::int64_t>(limit)) {
    Fill(inner_, bytes);
  }
  std::int32_t Read(void* buffer, std::int32_t count) override {
    if (count > 0 && inner_.Position() + count > limit_) ADD_FAILURE() << "read past byte " << limit_;
    return inner_.Read(buffer, count);
  }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override { return inner_.Seek(offset, origin); }

 private:
  std::int64_t limit_;
  TMemoryStream inner_;
};

// ---- The shipped logo ----

// The chunk bodies of a PNG, walked here on their own: type, body.
std::vector<std::pair<std::string, std::string>> ChunksOf(const std::string& png) {
  std::vector<std::pair<std::string, std::string>> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.data() + at);
    const std::size_t length = std::size_t{bytes[0]} << 24 | std::size_t{bytes[1]} << 16 | bytes[2] << 8 | bytes[3];
    chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
    at += 12 + length;
  }
  return chunks;
}

TEST(PngImageTest, TheShippedLogoLoadsRowForRow) {
  TResourceStream resource(L"LOGO", L"PNG");
  const std::string png(reinterpret_cast<const char*>(resource.Memory()), static_cast<std::size_t>(resource.Size()));
  TPNGImage logo;
  logo.LoadFromStream(resource);
  ASSERT_EQ(logo.Width(), 120);
  ASSERT_EQ(logo.Height(), 260);
  EXPECT_EQ(logo.PixelFormat(), TPixelFormat::k8Bit);
  // Reading stopped right after the type of IEND, the last chunk: its check value is unread.
  EXPECT_EQ(resource.Position(), resource.Size() - 4);

  // The expected rows, inflated here from the logo's own image data.
  std::string palette;
  std::string imageData;
  for (const auto& [type, body] : ChunksOf(png)) {
    if (type == "PLTE") palette = body;
    if (type == "IDAT") imageData += body;
  }
  EXPECT_EQ(palette.size(), 256u * 3);
  EXPECT_EQ(PaletteOf(logo), palette);
  std::string scanlines(121 * 260, '\0');
  uLongf length = static_cast<uLongf>(scanlines.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(scanlines.data()), &length,
                       reinterpret_cast<const Bytef*>(imageData.data()), static_cast<uLong>(imageData.size())),
            Z_OK);
  ASSERT_EQ(length, scanlines.size());
  const TRows rows = RowsOf(logo);
  for (int y = 0; y < 260; ++y) {
    ASSERT_EQ(scanlines[y * 121], 0) << "the logo is written without row filters";
    EXPECT_EQ(rows[y], scanlines.substr(y * 121 + 1, 120)) << "row " << y;
  }
}

// ---- Pictures that load ----

TEST(PngImageTest, ImageDataInPiecesAndOtherChunksGiveTheSamePicture) {
  const TRows rows = SampleRows(7, 5);
  const std::string header = Chunk("IHDR", HeaderBody(7, 5));
  const std::string palette = Chunk("PLTE", PaletteBody(251));
  const std::string data = ZlibStream(Unfiltered(rows));
  const std::string other = ZlibStream(Unfiltered(SampleRows(7, 1)));
  const std::string end = Chunk("IEND", "");
  const struct {
    const char* what;
    std::string png;
  } cases[] = {
      {"one IDAT", Png({header, palette, Chunk("IDAT", data), end})},
      {"IDAT split in two",
       Png({header, palette, Chunk("IDAT", data.substr(0, 9)), Chunk("IDAT", data.substr(9)), end})},
      {"empty IDAT chunks around and between",
       Png({header, palette, Chunk("IDAT", ""), Chunk("IDAT", data.substr(0, 3)), Chunk("IDAT", ""),
            Chunk("IDAT", data.substr(3)), end})},
      {"other chunks, empty or not, and a lowercase idat",
       Png({Chunk("tEXt", std::string("Comment\0Corvelle", 16)), header, Chunk("gAMA", BigEndian32(45455)), palette,
            Chunk("zzzz", ""), Chunk("idat", other), Chunk("IDAT", data), Chunk("Idat", other), end})},
      {"no IEND", Png({header, palette, Chunk("IDAT", data)})},
      {"wrong check values", Png({Chunk("IHDR", HeaderBody(7, 5), false), Chunk("PLTE", PaletteBody(251), false),
                                  Chunk("IDAT", data, false), end})},
      {"the last of two palettes", Png({header, Chunk("PLTE", PaletteBody(3)), palette, Chunk("IDAT", data), end})},
  };
  for (const auto& c : cases) {
    TPNGImage image;
    Load(image, c.png);
    EXPECT_EQ(image.Width(), 7) << c.what;
    EXPECT_EQ(RowsOf(image), rows) << c.what;
    EXPECT_EQ(PaletteOf(image), PaletteBody(251)) << c.what;
  }
}

TEST(PngImageTest, NothingAfterTheTypeOfIendIsRead) {
  const TRows rows = SampleRows(4, 3);
  std::string png = Png(
      {Chunk("IHDR", HeaderBody(4, 3)), Chunk("PLTE", PaletteBody(16)), Chunk("IDAT", ZlibStream(Unfiltered(rows)))});
  png += BigEndian32(0) + "IEND";
  const std::size_t limit = png.size();
  // Its check value, then a chunk that would change the picture.
  png += BigEndian32(0) + Chunk("IDAT", ZlibStream(Unfiltered(SampleRows(4, 3))));
  TGuardedStream stream(png, limit);
  TPNGImage image;
  image.LoadFromStream(stream);
  EXPECT_EQ(RowsOf(image), rows);
}

TEST(PngImageTest, RowFiltersAreUndone) {
  const TRows rows = SampleRows(9, 6);
  for (int filter = 0; filter <= 5; ++filter) {
    // 0 to 4: every row with that filter; 5: each row with another one.
    const auto filterOf = [filter](int row) { return filter < 5 ? filter : row % 5; };
    TPNGImage image;
    Load(image, Png({Chunk("IHDR", HeaderBody(9, 6)), Chunk("PLTE", PaletteBody(251)),
                     Chunk("IDAT", ZlibStream(Scanlines(rows, filterOf))), Chunk("IEND", "")}));
    EXPECT_EQ(RowsOf(image), rows) << "filter " << filter;
  }
}

TEST(PngImageTest, ImageDataThatEndEarlyLeaveTheRestOfTheRowsZero) {
  const TRows rows = SampleRows(7, 5);
  const std::string scanlines = Unfiltered(rows);
  // Two rows, the filter type of the third and three of its bytes.
  const std::size_t kept = 2 * 8 + 1 + 3;
  TRows partly(5, std::string(7, '\0'));
  partly[0] = rows[0];
  partly[1] = rows[1];
  partly[2].replace(0, 3, rows[2], 0, 3);
  const TRows blank(5, std::string(7, '\0'));
  // A zlib stream of stored blocks gives out each byte as it comes, so cutting it after the
  // block header and `kept` bytes stops the rows at the same place.
  const std::string stored = ZlibStream(scanlines, Z_NO_COMPRESSION);
  std::string badFilter = Scanlines(rows, [](int) { return 0; });
  badFilter[2 * 8] = 5;  // the third row names a filter that does not exist
  const struct {
    const char* what;
    std::vector<std::string> imageData;  // chunk bodies; none: no IDAT at all
    TRows expected;
  } cases[] = {
      {"a complete zlib stream of fewer bytes", {ZlibStream(scanlines.substr(0, kept))}, partly},
      {"a cut zlib stream", {stored.substr(0, 2 + 5 + kept)}, partly},
      {"data that are not zlib", {"this is not a zlib stream"}, blank},
      {"an unknown row filter", {ZlibStream(badFilter)}, {rows[0], rows[1], blank[2], blank[3], blank[4]}},
      {"an empty IDAT", {""}, blank},
      {"no IDAT at all", {}, blank},
  };
  for (const auto& c : cases) {
    std::vector<std::string> chunks = {Chunk("IHDR", HeaderBody(7, 5)), Chunk("PLTE", PaletteBody(251))};
    for (const std::string& body : c.imageData) chunks.push_back(Chunk("IDAT", body));
    chunks.push_back(Chunk("IEND", ""));
    TPNGImage image;
    Load(image, Png(chunks));
    EXPECT_EQ(image.Width(), 7) << c.what;
    EXPECT_EQ(image.Height(), 5) << c.what;
    EXPECT_EQ(PaletteOf(image), PaletteBody(251)) << c.what;
    EXPECT_EQ(RowsOf(image), c.expected) << c.what;
  }
}

// ---- Pictures that are refused ----

TEST(PngImageTest, RefusedPicturesLeaveTheBitmapEmpty) {
  const std::string header = Chunk("IHDR", HeaderBody(7, 5));
  const std::string palette = Chunk("PLTE", PaletteBody(251));
  const std::string data = Chunk("IDAT", ZlibStream(Unfiltered(SampleRows(7, 5))));
  const std::string end = Chunk("IEND", "");
  const std::string good = Png({header, palette, data, end});
  const std::size_t paletteAt = kSignature.size() + header.size();
  const auto sized = [&](std::uint32_t width, std::uint32_t height) {
    return Png({Chunk("IHDR", HeaderBody(width, height)), palette, data, end});
  };
  const struct {
    const char* what;
    std::string png;
  } cases[] = {
      {"shorter than the signature", kSignature.substr(0, 5)},
      {"no IHDR", Png({palette, data, end})},
      {"no PLTE", Png({header, data, end})},
      {"an empty IHDR", Png({Chunk("IHDR", ""), palette, data, end})},
      {"an IHDR of 7 bytes", Png({Chunk("IHDR", HeaderBody(7, 5).substr(0, 7)), palette, data, end})},
      {"an empty PLTE", Png({header, Chunk("PLTE", ""), data, end})},
      {"a PLTE of 10 bytes", Png({header, Chunk("PLTE", PaletteBody(4).substr(0, 10)), data, end})},
      {"a PLTE of 769 bytes", Png({header, Chunk("PLTE", PaletteBody(256) + "x"), data, end})},
      {"cut inside a length", good.substr(0, paletteAt + 2)},
      {"cut inside a type", good.substr(0, paletteAt + 6)},
      {"cut inside a body", good.substr(0, paletteAt + 8 + 100)},
      {"cut inside a check value", good.substr(0, paletteAt + palette.size() - 2)},
      {"a chunk longer than 2 GiB", Png({header, palette, BigEndian32(0x80000000u) + "tEXt" + "x", data, end})},
      {"a body length larger than what follows", Png({header, palette, BigEndian32(1000) + "tEXt" + data + end})},
      {"width 0", sized(0, 5)},
      {"height 0", sized(7, 0)},
      {"width 65,536", sized(65536, 1)},
      {"height 2^32 - 1", sized(1, 0xFFFFFFFFu)},
      {"65,535 x 65,535 pixels", sized(65535, 65535)},
      {"4,097 x 4,097 pixels, over 16 Mi", sized(4097, 4097)},
  };
  for (const auto& c : cases) {
    // Loaded over a picture read before: it goes all the same.
    TPNGImage image;
    Load(image, good);
    ASSERT_FALSE(image.Empty());
    EXPECT_THROW(Load(image, c.png), EReadError) << c.what;
    ExpectEmpty(image, c.what);
  }
}

TEST(PngImageTest, MakePaletteTakesOneEntryForEachThreeBytes) {
  const std::vector<std::uint8_t> entries = {0x01, 0x02, 0x03, 0xFD, 0xFE, 0xFF};
  const TPaletteHandle palette = MakePalette(entries);
  ASSERT_TRUE(palette.Valid());
  PALETTEENTRY read[4] = {};
  ASSERT_EQ(GetPaletteEntries(palette.Get(), 0, 4, read), 2u);
  EXPECT_EQ(read[0].peRed, 1);
  EXPECT_EQ(read[0].peGreen, 2);
  EXPECT_EQ(read[0].peBlue, 3);
  EXPECT_EQ(read[1].peRed, 0xFD);
  EXPECT_EQ(read[1].peBlue, 0xFF);
}

}  // namespace
