// The payload the setup ships: every record of the manifest, in order, to the byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/utf_text.h"
#include "payload/attached_files.h"
#include "tests/payload/zlib_test_streams.h"
#include "tools/payload_manifest.h"

namespace {

// Reads a whole file through Windows (the build folders are on drive Z:).
bool ReadFileBytes(const std::string& utf8Path, std::string& bytes) {
  std::FILE* file = _wfopen(Utf8ToWide(utf8Path).c_str(), L"rb");
  if (file == nullptr) return false;
  char chunk[65536];
  std::size_t got;
  bytes.clear();
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return true;
}

struct TResourceBytes {
  const void* Data = nullptr;
  std::uint32_t Size = 0;
};

TResourceBytes PayloadResource() {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceA(self, "FILES", "FILES");
  if (resource == nullptr) return {};
  return {LockResource(LoadResource(self, resource)), SizeofResource(self, resource)};
}

class ShippedPayloadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string manifest;
    ASSERT_TRUE(ReadFileBytes(TEST_PAYLOAD_MANIFEST, manifest)) << TEST_PAYLOAD_MANIFEST;
    ASSERT_EQ(ParseManifest(manifest, entries_), "");
    catalogue_ = new TAttachedFiles();  // from this program's own FILES resource, as the setup does
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
    entries_.clear();
  }

  static std::string SourcePath(const TManifestEntry& entry) {
    if (entry.Source == "@CWP_EXE@") return TEST_CWP_EXE;
    return std::string(TEST_PAYLOAD_DIR) + "/" + entry.Source;
  }

  static inline std::vector<TManifestEntry> entries_;
  static inline TAttachedFiles* catalogue_ = nullptr;
};

TEST_F(ShippedPayloadTest, HoldsTheNinetyOneRecordsOfTheManifest) {
  ASSERT_EQ(catalogue_->State(), TPayloadState::kIntact);
  ASSERT_EQ(entries_.size(), 91u);
  ASSERT_EQ(catalogue_->Files.size(), 91u);

  EXPECT_EQ(catalogue_->Files[0].Name, L"cwp.exe");
  EXPECT_EQ(catalogue_->Files[1].Name, L"Licence.txt");
  int templates = 0;
  int snippets = 0;
  for (const TAttachedFile& file : catalogue_->Files) {
    templates += file.Name.starts_with(L"Mod\u00E8les de document\\") ? 1 : 0;
    snippets += file.Name.starts_with(L"Collections d'inserts\\") ? 1 : 0;
  }
  EXPECT_EQ(templates, 26);
  EXPECT_EQ(snippets, 63);
}

TEST_F(ShippedPayloadTest, EveryRecordEqualsItsSourceFile) {
  ASSERT_EQ(catalogue_->Files.size(), entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const TManifestEntry& entry = entries_[i];
    const TAttachedFile& file = catalogue_->Files[i];
    EXPECT_EQ(file.Name, Utf8ToWide(entry.Name)) << entry.Name;
    EXPECT_EQ(file.Time, EncodeDateTime(entry.Stamp)) << entry.Name;
    std::string source;
    ASSERT_TRUE(ReadFileBytes(SourcePath(entry), source)) << SourcePath(entry);
    ASSERT_EQ(static_cast<std::size_t>(file.Size), source.size()) << entry.Name;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data), source.size()), source) << entry.Name;
  }
}

TEST_F(ShippedPayloadTest, NamesTheExamplesOfEachFolder) {
  bool tale = false;
  bool bullet = false;
  for (const TAttachedFile& file : catalogue_->Files) {
    tale = tale || file.Name == L"Mod\u00E8les de document\\Divers\\Conte.rtf";
    bullet = bullet || file.Name == L"Collections d'inserts\\Images\\Puces\\Puce 01.png";
  }
  EXPECT_TRUE(tale);
  EXPECT_TRUE(bullet);
}

TEST_F(ShippedPayloadTest, InflatesInOneAllocationOfFiveTimesItsSize) {
  const TResourceBytes resource = PayloadResource();
  ASSERT_NE(resource.Data, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(resource.Data);
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(bytes[1], 0xDA);  // the best compression level

  TRecordingHeap heap;
  TInflatedBuffer result = DecompressBuffer(resource.Data, resource.Size, 5 * resource.Size, heap);
  ASSERT_EQ(result.Result, TInflateResult::kComplete);
  EXPECT_EQ(heap.Allocations, std::vector<std::size_t>{5u * resource.Size});
  EXPECT_EQ(heap.Resizes, std::vector<std::size_t>{result.Length});
  EXPECT_EQ(result.Length, catalogue_->PayloadLength());
}

}  // namespace
