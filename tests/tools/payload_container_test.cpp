// The packer's side of the payload: record layout, refusals, compression and the manifest.
#include "tools/payload_container.h"

#include <gtest/gtest.h>

#include "payload/attached_files.h"
#include "tests/support/file_name_cases.h"
#include "tools/payload_manifest.h"

namespace {

using namespace std::string_literals;

TEST(PayloadContainerTest, LaysOutARecordByteForByte) {
  std::string container;
  ASSERT_EQ(AppendRecord(container, "a\\b", 45994.37537037037, "xyz"), "");
  const std::string expected =
      "\x03"
      "a\\b"                               // name length and name
      "\x14\xB9\x08\x03\x4C\x75\xE6\x40"s  // time stamp, little-endian double
      "\x03\x00\x00\x00"s                  // size, little-endian
      "xyz";
  EXPECT_EQ(container, expected);
}

TEST(PayloadContainerTest, RefusesANameOverTwoHundredFiftyFiveBytes) {
  std::string container = "kept";
  EXPECT_EQ(AppendRecord(container, std::string(255, 'n'), 1.0, "d"), "");
  const std::size_t before = container.size();
  const std::string message = AppendRecord(container, std::string(256, 'n'), 1.0, "d");
  EXPECT_NE(message.find("256 bytes"), std::string::npos) << message;
  EXPECT_EQ(container.size(), before);
}

TEST(PayloadContainerTest, RefusesANameThatLeavesItsFolderOrReadsBackAsAnother) {
  const struct {
    std::string name;
    const char* says;
  } cases[] = {
      {"Mod\xC3\xA8les de document\\..\\..\\x.rtf", "the part \"..\""},
      {"..", "the part \"..\""},
      {"a\\.\\b", "the part \".\""},
      {"a\\.. \\b", "the part \".. \""},
      {"C:\\x", "colon"},
      {"Licence.txt:flux", "colon"},
      {"../x", "slash"},
      {"\\x", "empty part"},
      {"a\\\\b", "empty part"},
      {"a\\", "empty part"},
      {"", "empty part"},
      {"Collections d'inserts\\CON", "device"},
      {"lpt1.txt", "device"},
      {"\xC0\xAE\xC0\xAE\\x", "not UTF-8"},       // over-long dots
      {"\xE0\x80\xAE", "not UTF-8"},              // over-long dot, three bytes
      {"a\xC3", "not UTF-8"},                     // cut short
      {"\xA8les", "not UTF-8"},                   // stray continuation byte
      {"\xED\xA0\x80", "not UTF-8"},              // half of a surrogate pair
      {"\xF0\x9F\x98\x80.txt", "beyond U+FFFF"},  // an emoji: the setup reads no 4-byte sequence
  };
  for (const auto& c : cases) {
    std::string container = "kept";
    const std::string message = AppendRecord(container, c.name, 1.0, "d");
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find("must be a path inside its folder"), std::string::npos) << message;
    EXPECT_EQ(container, "kept") << c.name;
  }
  // Names on the right side of each line.
  for (const std::string name : {"a..b", "..x", "Console", "COM10", "nul-ou-presque.txt", "\xE2\x82\xAC"}) {
    std::string container;
    EXPECT_EQ(AppendRecord(container, name, 1.0, "d"), "") << name;
  }
}

// The packer refuses exactly the names the setup and the uninstaller refuse, inside a folder too.
TEST(PayloadContainerTest, JudgesFileNamesAsTheSetupAndTheUninstallerDo) {
  for (const TFileNameCase& c : kFileNameCases) {
    std::string container;
    const std::string message = AppendRecord(container, "Mod\xC3\xA8les de document\\" + c.Name, 1.0, "d");
    EXPECT_EQ(message.empty(), c.Plain) << c.Label << ": " << message;
  }
}

TEST(PayloadContainerTest, CompressesAtTheBestLevelAndTheSameWayEveryTime) {
  std::string container;
  ASSERT_EQ(AppendRecord(container, "Licence.txt", 45989.0, std::string(5000, 'L')), "");
  const std::string compressed = CompressContainer(container);
  ASSERT_GE(compressed.size(), 2u);
  EXPECT_EQ(compressed.substr(0, 2), "\x78\xDA");
  EXPECT_EQ(CompressContainer(container), compressed);

  // Round trip: what the packer writes, the setup reads back.
  TAttachedFiles catalogue(compressed.data(), static_cast<std::uint32_t>(compressed.size()));
  ASSERT_EQ(catalogue.State(), TPayloadState::kIntact);
  ASSERT_EQ(catalogue.Files.size(), 1u);
  EXPECT_EQ(catalogue.Files[0].Name, L"Licence.txt");
  EXPECT_EQ(catalogue.Files[0].Size, 5000);
}

TEST(PayloadManifestTest, ReadsRecordsAndSkipsComments) {
  std::vector<TManifestEntry> entries;
  const std::string text =
      "# payload\n"
      "\n"
      "cwp.exe\t@CWP_EXE@\t2025-11-28 10:12:00\n"
      "Mod\xC3\xA8les de document\\Divers\\Conte.rtf\tMod\xC3\xA8les de document/Divers/Conte.rtf\t2025-06-01 "
      "00:00:58\r\n";
  ASSERT_EQ(ParseManifest(text, entries), "");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "cwp.exe");
  EXPECT_EQ(entries[0].Source, "@CWP_EXE@");
  EXPECT_EQ(entries[1].Name, "Mod\xC3\xA8les de document\\Divers\\Conte.rtf");
  EXPECT_EQ(entries[1].Stamp.Second, 58);
  EXPECT_EQ(entries[1].Line, 4);
  EXPECT_EQ(EncodeDateTime(entries[0].Stamp), EncodeDateTime({2025, 11, 28, 10, 12, 0}));
}

TEST(PayloadManifestTest, RefusesBadLinesNamingTheLine) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"a.txt\ta.txt\t2025-11-28 10:12:01", "odd number of seconds"},
      {"a.txt\ta.txt\t2025-02-29 10:12:00", "not a date"},
      {"a.txt\ta.txt\t2025-11-28T10:12:00", "not a date"},
      {"a.txt\ta.txt\t2025-11-28 24:00:00", "not a date"},
      {"a.txt\ta.txt", "separated by tabs"},
      {"a.txt\ta.txt\t2025-11-28 10:12:00\textra", "separated by tabs"},
      {"a.txt\t\t2025-11-28 10:12:00", "source file is missing"},
  };
  for (const auto& c : cases) {
    std::vector<TManifestEntry> entries;
    const std::string message = ParseManifest("# header\n"s + c.line + "\n", entries);
    EXPECT_NE(message.find("line 2"), std::string::npos) << c.line << ": " << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.line << ": " << message;
  }
}

}  // namespace
