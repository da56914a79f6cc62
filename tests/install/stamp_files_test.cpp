// Install stamp, common data file and portable marker: their bytes, and the folders they land in
// for normal and portable installations.
#include "install/stamp_files.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/string_list.h"
#include "base/utf_text.h"
#include "install/data_folders.h"
#include "install/install_log.h"
#include "system/local_time.h"
#include "system/path_helpers.h"
#include "tests/support/test_folder.h"

namespace {

// 3 December 2025, 09:00:32.
constexpr TDateTime kKnownMoment = 45994.37537037037;
const std::string kKnownMomentBytes("\x14\xB9\x08\x03\x4C\x75\xE6\x40", 8);

TDateTime ValueAt(const std::string& bytes, std::size_t offset) {
  TDateTime value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::string ReadOrFail(const std::wstring& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFileForTest(path, bytes)) << WideToUtf8(path) << " missing";
  return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(StampFilesTest, StampBytesAreTheDoubleAsItLiesInMemory) {
  EXPECT_EQ(StampBytes(kKnownMoment), kKnownMomentBytes);
  EXPECT_EQ(StampBytes(EncodeDateTime({2025, 12, 3, 9, 0, 32})), kKnownMomentBytes);
  EXPECT_EQ(StampBytes(0.0), std::string(8, '\0'));
  EXPECT_EQ(StampBytes(-1.25), std::string("\x00\x00\x00\x00\x00\x00\xF4\xBF", 8));
}

TEST(StampFilesTest, CommonDataRecordHoldsTwoEntries) {
  const std::string expected = std::string(
                                   "\x01\x00\x00\x00"   // entry 1
                                   "\x08\x00\x00\x00",  // of 8 bytes
                                   8) +
                               kKnownMomentBytes +
                               std::string(
                                   "\x02\x00\x00\x00"  // entry 2
                                   "\x01\x00\x00\x00"  // of 1 byte
                                   "1",                // the character, 0x31
                                   9);
  const std::string record = CommonDataRecord(kKnownMoment);
  ASSERT_EQ(record.size(), 25u);
  EXPECT_EQ(record, expected);
  EXPECT_EQ(record[24], '\x31');
}

class StampFilesInstallTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder();
    destination_ = ExcludeBackslash(folder_);
    dataRoot_ = GetSpecialFolder(kCsidlCommonAppData) + L"\\Corvelle\\";
    RemoveTree(dataRoot_);
  }
  void TearDown() override { RemoveTree(dataRoot_); }

  std::wstring folder_;
  std::wstring destination_;  // the test's folder as the wizard keeps it, without a final backslash
  TInstallLog log_;           // this installation's log, started without reading any Install.log
  std::wstring dataRoot_;
};

TEST_F(StampFilesInstallTest, InstallStampGoesToTheHiddenDataFolder) {
  // A longer leftover of an earlier run is replaced, not overwritten in part.
  CreateDirectoryW(dataRoot_.c_str(), nullptr);
  CreateDirectoryW((dataRoot_ + L"Hidden").c_str(), nullptr);
  WriteFileForTest(dataRoot_ + L"Hidden\\install_stamp", std::string(20, 'x'));

  const TDateTime before = LocalNow();
  const TDateTime stamp = WriteInstallStamp(
      GetDataFolder(kHiddenData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, log_));
  const TDateTime after = LocalNow();
  EXPECT_LE(before, stamp);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(ReadOrFail(dataRoot_ + L"Hidden\\install_stamp"), StampBytes(stamp));
  EXPECT_FALSE(Exists(dataRoot_ + L"install_stamp"));
  EXPECT_FALSE(Exists(folder_ + L"install_stamp"));
}

TEST_F(StampFilesInstallTest, InstallStampLogsTheDataFoldersItMakes) {
  WriteInstallStamp(GetDataFolder(kHiddenData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, log_));
  EXPECT_EQ(log_.Lines.Lines(), (std::vector<std::string>{"Made Dir: " + WideToUtf8(dataRoot_),
                                                          "Made Dir: " + WideToUtf8(dataRoot_ + L"Hidden\\")}));
}

TEST_F(StampFilesInstallTest, CommonDataGoesToTheDataRootWithAFreshTime) {
  const TDateTime stamp = WriteInstallStamp(
      GetDataFolder(kHiddenData, TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, log_));
  const TDateTime before = LocalNow();
  WriteCommonData(GetDataFolder(kDataRoot, TInstallKind::kNormal, TInstallScope::kAllUsers, destination_, log_));
  const TDateTime after = LocalNow();

  const std::string bytes = ReadOrFail(dataRoot_ + L"cwp_common.dat");
  ASSERT_EQ(bytes.size(), 25u);
  const TDateTime written = ValueAt(bytes, 8);
  EXPECT_EQ(bytes, CommonDataRecord(written));
  EXPECT_LE(before, written);
  EXPECT_LE(written, after);
  EXPECT_LE(stamp, written);  // read anew, not the install stamp
  EXPECT_FALSE(Exists(folder_ + L"cwp_common.dat"));
  EXPECT_FALSE(Exists(dataRoot_ + L"Hidden\\cwp_common.dat"));
}

TEST_F(StampFilesInstallTest, PortableInstallationKeepsEverythingInTheDestination) {
  WriteCommonData(GetDataFolder(kDataRoot, TInstallKind::kPortable, TInstallScope::kAllUsers, destination_, log_));
  WritePortableMarker(destination_);

  const std::string common = ReadOrFail(folder_ + L"cwp_common.dat");
  ASSERT_EQ(common.size(), 25u);
  EXPECT_EQ(common, CommonDataRecord(ValueAt(common, 8)));
  EXPECT_EQ(ReadOrFail(folder_ + L"Corvelle.ini"), "");
  EXPECT_FALSE(Exists(dataRoot_));
  EXPECT_TRUE(log_.Lines.Empty());  // the destination existed
}

TEST_F(StampFilesInstallTest, PortableMarkerNeverReplacesWhatIsThere) {
  const std::string earlier = "[Corvelle]\r\nLangue=fr\r\n";
  WriteFileForTest(folder_ + L"Corvelle.ini", earlier);
  WritePortableMarker(destination_);
  EXPECT_EQ(ReadOrFail(folder_ + L"Corvelle.ini"), earlier);

  // A folder of that name stays a folder; no marker can be written and nothing is reported.
  DeleteFileW((folder_ + L"Corvelle.ini").c_str());
  CreateDirectoryW((folder_ + L"Corvelle.ini").c_str(), nullptr);
  WritePortableMarker(destination_);
  const DWORD attributes = GetFileAttributesW((folder_ + L"Corvelle.ini").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_FALSE(Exists(folder_ + L"Corvelle.ini\\Corvelle.ini"));
}

}  // namespace
