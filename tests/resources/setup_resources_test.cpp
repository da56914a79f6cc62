// The resources of the built setup program: payload, logo, window description, icon, manifest.
#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf_text.h"

namespace {

// The setup program, loaded as data only: nothing of it runs.
class SetupResourcesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryExW(Utf8ToWide(TEST_SETUP_EXE).c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

  static std::string_view Resource(const char* type, const char* name) {
    HRSRC found = FindResourceA(module_, name, type);
    if (found == nullptr) return {};
    const void* bytes = LockResource(LoadResource(module_, found));
    return {static_cast<const char*>(bytes), SizeofResource(module_, found)};
  }

  static inline HMODULE module_ = nullptr;
};

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
}

struct TChunk {
  std::string Type;
  std::string_view Body;
  bool CrcMatches = false;
};

std::vector<TChunk> PngChunks(std::string_view png) {
  std::vector<TChunk> chunks;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndian32(png, at);
    if (at + 12 + length > png.size()) break;
    TChunk chunk{std::string(png.substr(at + 4, 4)), png.substr(at + 8, length)};
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
    chunk.CrcMatches = crc == BigEndian32(png, at + 8 + length);
    chunks.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size()) << "bytes after the last whole chunk";
  return chunks;
}

TEST_F(SetupResourcesTest, CarriesThePayloadAndTheWindowDescription) {
  ASSERT_NE(module_, nullptr) << TEST_SETUP_EXE;
  const std::string_view payload = Resource("FILES", "FILES");
  ASSERT_GE(payload.size(), 2u);
  EXPECT_EQ(payload.substr(0, 2), "\x78\xDA");
  EXPECT_FALSE(Resource(MAKEINTRESOURCEA(10), "TMAINFORM").empty());          // RT_RCDATA
  EXPECT_FALSE(Resource(MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(1)).empty());  // icon group 1
}

TEST_F(SetupResourcesTest, LogoIsAPaletteImageTheWizardCanRead) {
  const std::string_view png = Resource("PNG", "LOGO");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  const std::vector<TChunk> chunks = PngChunks(png);
  std::string order;
  for (const TChunk& chunk : chunks) {
    order += chunk.Type + " ";
    EXPECT_TRUE(chunk.CrcMatches) << chunk.Type;
  }
  ASSERT_EQ(order, "IHDR PLTE IDAT IEND ");

  const std::string_view header = chunks[0].Body;
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(BigEndian32(header, 0), 120u);
  EXPECT_EQ(BigEndian32(header, 4), 260u);
  EXPECT_EQ(header.substr(8), std::string_view("\x08\x03\x00\x00\x00", 5));  // 8 bits, palette, no interlace
  EXPECT_EQ(chunks[1].Body.size() % 3, 0u);
  EXPECT_LE(chunks[1].Body.size(), 768u);

  // One zlib stream of 260 rows, each a filter byte 0 and 120 palette indices.
  const std::string_view data = chunks[2].Body;
  ASSERT_GE(data.size(), 2u);
  EXPECT_EQ(data.substr(0, 2), "\x78\xDA");
  std::string rows(31'460 + 1, '\xFF');
  uLongf rowsLength = static_cast<uLongf>(rows.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &rowsLength, reinterpret_cast<const Bytef*>(data.data()),
                       static_cast<uLong>(data.size())),
            Z_OK);
  ASSERT_EQ(rowsLength, 31'460u);
  for (std::size_t row = 0; row < 260; ++row) EXPECT_EQ(rows[row * 121], '\0') << "row " << row;
}

TEST_F(SetupResourcesTest, ManifestAsksForTheRightsAndLooksOfAModernSetup) {
  const std::string_view manifest = Resource(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  const std::string text(manifest);
  EXPECT_NE(text.find("level=\"highestAvailable\""), std::string::npos);
  EXPECT_NE(text.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"),
            std::string::npos);
  EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
}

}  // namespace
