// The container walk and the catalogue: records in order, odd records, and damaged containers.
#include "payload/attached_files.h"

#include <gtest/gtest.h>

#include "base/utf_text.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "tests/payload/zlib_test_streams.h"
#include "tests/support/file_name_cases.h"
#include "tools/payload_container.h"

namespace {

using namespace std::string_literals;

struct TRecord {
  std::string name;
  double time;
  std::string data;
};

std::string Container(const std::vector<TRecord>& records) {
  std::string container;
  for (const TRecord& r : records) EXPECT_EQ(AppendRecord(container, r.name, r.time, r.data), "");
  return container;
}

TContainerContents Walk(const std::string& container) {
  return ReadContainer(reinterpret_cast<const std::uint8_t*>(container.data()), container.size());
}

// One record laid out by hand, whatever its name: the packer refuses the names that leave their
// folder, so a hostile container has to be written without it.
std::string HandMadeRecord(const std::string& name, const std::string& data = "data") {
  std::string record(1, static_cast<char>(name.size()));
  record += name;
  record += std::string("\0\0\0\0\0\x40\xE6\x40", 8);  // 45568.0, a day of 2024
  for (int i = 0; i < 4; ++i) record.push_back(static_cast<char>(data.size() >> (8 * i) & 0xFF));
  return record + data;
}

// Record names that would write outside the folder they are installed into, or into no file.
const std::string kNamesLeavingTheFolder[] = {
    "..",
    "..\\x.txt",
    "a\\..\\..\\x.txt",
    "Mod\xC3\xA8les de document\\..\\..\\..\\x.txt",
    "Mod\xC3\xA8les de document\\Divers\\..",
    ".",
    "...\\x.txt",
    ".. \\x.txt",
    " \\x.txt",
    "C:\\x.txt",
    "Z:x.txt",
    "a:b",
    "Licence.txt:hidden",
    "\\x.txt",
    "\\\\server\\share\\x.txt",
    "/x.txt",
    "../x.txt",
    "a/b.txt",
    "a\\\\b.txt",
    "Collections d'inserts\\",
    "",
    "NUL",
    "Mod\xC3\xA8les de document\\con.rtf",
    "com1",
    "LPT9.txt",
    "aux \\x.txt",
    // Over-long UTF-8 sequences that the setup reads as ".." and "\".
    "\xC0\xAE\xC0\xAE\\x.txt",
    "a\xC1\x9C..\xC1\x9Cx.txt",
};

std::string DataOf(const TAttachedFile& file) {
  return std::string(reinterpret_cast<const char*>(file.Data), static_cast<std::size_t>(file.Size));
}

TEST(ContainerWalkTest, ReadsEveryRecordInContainerOrder) {
  const std::string container = Container({
      {"cwp.exe", 45989.42500000000, "MZ\x90\0program"s},
      {"Mod\xC3\xA8les de document\\Divers\\Conte.rtf", 45900.5, "{\\rtf1 Il \\'e9tait une fois}"},
      {"Collections d'inserts\\Images\\Puces\\Puce 01.png", 45800.25, "\x89PNG"},
  });
  const TContainerContents contents = Walk(container);
  ASSERT_TRUE(contents.Complete);
  ASSERT_EQ(contents.Files.size(), 3u);
  EXPECT_EQ(contents.Files[0].Name, L"cwp.exe");
  EXPECT_EQ(contents.Files[0].Time, 45989.425);
  EXPECT_EQ(DataOf(contents.Files[0]), "MZ\x90\0program"s);
  EXPECT_EQ(contents.Files[1].Name, L"Mod\u00E8les de document\\Divers\\Conte.rtf");
  EXPECT_EQ(contents.Files[1].Time, 45900.5);
  EXPECT_EQ(contents.Files[2].Name, L"Collections d'inserts\\Images\\Puces\\Puce 01.png");
  EXPECT_EQ(DataOf(contents.Files[2]), "\x89PNG");
  // The data stay where they are in the container.
  EXPECT_EQ(contents.Files[2].Data + 4, reinterpret_cast<const std::uint8_t*>(container.data()) + container.size());
}

TEST(ContainerWalkTest, OddButValidRecords) {
  const std::string container = Container({
      {".cache", 1.0, "dot first"},
      {"empty.txt", 2.0, ""},
      {"cut\0here.txt"s, 3.0, "x"},
      {"same.txt", 4.0, "first"},
      {"same.txt", 5.0, "second"},
      {"last-empty.txt", 6.0, ""},
  });
  const TContainerContents contents = Walk(container);
  ASSERT_TRUE(contents.Complete);
  ASSERT_EQ(contents.Files.size(), 6u);
  EXPECT_EQ(contents.Files[0].Name, L".cache");
  EXPECT_EQ(DataOf(contents.Files[0]), "dot first");
  // An empty record's data start where the next record starts.
  EXPECT_EQ(contents.Files[1].Size, 0);
  EXPECT_EQ(contents.Files[1].Data, contents.Files[2].Data - 1 - 12 - 8 - 4);
  EXPECT_EQ(contents.Files[2].Name, L"cut");
  EXPECT_EQ(DataOf(contents.Files[3]), "first");
  EXPECT_EQ(DataOf(contents.Files[4]), "second");
  EXPECT_EQ(contents.Files[4].Time, 5.0);
  EXPECT_EQ(contents.Files[5].Data, reinterpret_cast<const std::uint8_t*>(container.data()) + container.size());
}

TEST(ContainerWalkTest, AnEmptyContainerHoldsNoFile) {
  const TContainerContents contents = ReadContainer(nullptr, 0);
  EXPECT_TRUE(contents.Complete);
  EXPECT_TRUE(contents.Files.empty());
}

TEST(ContainerWalkTest, ARecordThatRunsPastTheEndIsNotTaken) {
  const std::string first = Container({{"Licence.txt", 1.0, "Licence"}});
  const std::string last = Container({{"cwp.exe", 2.0, "0123456789"}});
  // Cut the last record inside each of its fields: name length, name, time stamp, size, data.
  for (const std::size_t keep : {std::size_t{1}, std::size_t{4}, std::size_t{8}, std::size_t{12}, std::size_t{19},
                                 std::size_t{22}, last.size() - 1}) {
    const TContainerContents contents = Walk(first + last.substr(0, keep));
    EXPECT_FALSE(contents.Complete) << keep;
    ASSERT_EQ(contents.Files.size(), 1u) << keep;
    EXPECT_EQ(contents.Files[0].Name, L"Licence.txt");
  }
}

TEST(ContainerWalkTest, ANegativeOrHugeSizeIsDamage) {
  for (const std::string& size : {"\xFF\xFF\xFF\xFF"s, "\x00\x00\x00\x80"s, "\xFF\xFF\xFF\x7F"s}) {
    std::string record =
        "\x01"
        "a"s +
        std::string(8, '\0') + size + "data";
    const TContainerContents contents = Walk(record);
    EXPECT_FALSE(contents.Complete);
    EXPECT_TRUE(contents.Files.empty());
  }
}

TEST(ContainerWalkTest, ANameLeavingItsFolderStopsTheWalk) {
  const std::string before = HandMadeRecord("cwp.exe", "program");
  const std::string after = HandMadeRecord("Licence.txt", "texte");
  for (const std::string& name : kNamesLeavingTheFolder) {
    const TContainerContents contents = Walk(before + HandMadeRecord(name) + after);
    EXPECT_FALSE(contents.Complete) << name;
    ASSERT_EQ(contents.Files.size(), 1u) << name;
    EXPECT_EQ(contents.Files[0].Name, L"cwp.exe");
  }
}

// The setup refuses exactly the names the packer and the uninstaller refuse, inside a folder too:
// a payload holding one is damaged as a whole.
TEST(ContainerWalkTest, JudgesFileNamesAsThePackerAndTheUninstallerDo) {
  for (const TFileNameCase& c : kFileNameCases) {
    const TContainerContents contents = Walk(HandMadeRecord("Collections d'inserts\\" + c.Name));
    EXPECT_EQ(contents.Complete, c.Plain) << c.Label;
    EXPECT_EQ(contents.Files.size(), c.Plain ? 1u : 0u) << c.Label;
  }
}

// An over-long UTF-8 sequence (C0 80) decodes to U+0000, where Windows would end the path: ".."
// and the character would aim at the parent folder, and the character would cut Install.log short.
TEST(ContainerWalkTest, ANameHoldingUPlus0000IsDamage) {
  for (const std::string& name : {"..\xC0\x80"s, "a\xC0\x80.txt"s, "\xC0\x80"s, "a\\\xC0\x80\\b"s}) {
    const TContainerContents contents = Walk(HandMadeRecord(name));
    EXPECT_FALSE(contents.Complete) << name;
    EXPECT_TRUE(contents.Files.empty()) << name;
  }
}

TEST(ContainerWalkTest, NamesThatLookOddButStayInsideTheirFolder) {
  const std::string names[] = {
      "a..b.txt",
      "..x",
      "Mod\xC3\xA8les de document\\Divers\\.mod\xC3\xA8le",
      "Console.txt",
      "NULL",
      "COM10",
      "auxiliaire\\nul-ou-presque.txt",
  };
  for (const std::string& name : names) {
    const TContainerContents contents = Walk(HandMadeRecord(name));
    EXPECT_TRUE(contents.Complete) << name;
    ASSERT_EQ(contents.Files.size(), 1u) << name;
    EXPECT_EQ(contents.Files[0].Name, Utf8ToWide(name)) << name;
  }
}

// The packer and the setup draw the same line: every name the packer refuses as leaving its
// folder, the setup refuses too, and every name it packs, the setup takes.
TEST(ContainerWalkTest, ThePackerRefusesWhatTheSetupRefuses) {
  for (const std::string& name : kNamesLeavingTheFolder) {
    std::string container;
    EXPECT_NE(AppendRecord(container, name, 1.0, "data"), "") << name;
    EXPECT_TRUE(container.empty()) << name;
  }
  for (const std::string& name : {"cwp.exe"s, "Mod\xC3\xA8les de document\\Divers\\Conte.rtf"s, "a..b"s, "Console"s}) {
    std::string container;
    ASSERT_EQ(AppendRecord(container, name, 45568.0, "data"), "") << name;
    EXPECT_EQ(container, HandMadeRecord(name));
    EXPECT_TRUE(Walk(container).Complete) << name;
  }
}

TEST(CatalogueTest, CataloguesAnIntactStream) {
  const std::string container = Container({{"cwp.exe", 10.0, "program"}, {"Licence.txt", 12.0, "texte"}});
  const std::string stream = ZlibStream(container);
  TAttachedFiles catalogue(stream.data(), static_cast<std::uint32_t>(stream.size()));
  EXPECT_EQ(catalogue.State(), TPayloadState::kIntact);
  EXPECT_EQ(catalogue.PayloadLength(), container.size());
  ASSERT_EQ(catalogue.Files.size(), 2u);
  EXPECT_EQ(catalogue.Files[1].Data, catalogue.PayloadBuffer() + container.size() - 5);
}

TEST(CatalogueTest, DamagedStreamsAndContainersAreRefused) {
  const std::string container = Container({{"cwp.exe", 10.0, SampleText(100)}});
  const std::string stream = ZlibStream(container);
  std::string flipped = stream;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  const std::string cutContainer = ZlibStream(container.substr(0, container.size() - 1));
  for (const std::string& bad : {flipped, stream.substr(0, stream.size() / 2), cutContainer, std::string()}) {
    TAttachedFiles catalogue(bad.data(), static_cast<std::uint32_t>(bad.size()));
    EXPECT_EQ(catalogue.State(), TPayloadState::kDamaged);
    EXPECT_TRUE(catalogue.Files.empty());
  }
}

TEST(CatalogueTest, ANameLeavingItsFolderDamagesThePayload) {
  for (const std::string& name : {"Mod\xC3\xA8les de document\\..\\..\\..\\x.txt"s, "C:\\x.txt"s, ""s}) {
    const std::string stream = ZlibStream(HandMadeRecord("cwp.exe") + HandMadeRecord(name));
    TAttachedFiles catalogue(stream.data(), static_cast<std::uint32_t>(stream.size()));
    EXPECT_EQ(catalogue.State(), TPayloadState::kDamaged) << name;
  }
}

}  // namespace
