// Reading whole files: the bytes as they are, the size limit to the byte, and the reasons
// Windows gives when a file cannot be read.
#include "base/whole_file.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/handles.h"
#include "tests/support/test_folder.h"

namespace {

// Bytes of every value, NUL and CR included, so that nothing is read as text.
std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

struct TSizeCase {
  const char* Name;
  std::size_t Size;
  std::uint64_t Largest;
  bool Refused;
};

TEST(WholeFileTest, ReadsEveryByteUpToTheLimitAndRefusesOneMore) {
  const TSizeCase cases[] = {
      {"empty", 0, 0, false},
      {"one byte over an empty limit", 1, 0, true},
      {"a small file", 100, 1024, false},
      {"exactly the limit", 70000, 70000, false},
      {"one byte over the limit", 70001, 70000, true},
      {"larger than one read's buffer", 3 * 65536 + 17, 1024 * 1024, false},
  };
  const std::wstring folder = FreshTestFolder();
  for (const TSizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::wstring path = folder + L"file.bin";
    const std::string written = Bytes(c.Size);
    WriteFileForTest(path, written);
    std::string bytes = "left over";
    const std::optional<std::uint32_t> error = ReadWholeFile(path, FILE_SHARE_READ, c.Largest, bytes);
    if (c.Refused) {
      EXPECT_EQ(error, std::optional<std::uint32_t>(ERROR_FILE_TOO_LARGE));
      EXPECT_TRUE(bytes.empty());
    } else {
      EXPECT_EQ(error, std::nullopt);
      EXPECT_EQ(bytes, written);
    }
  }
}

TEST(WholeFileTest, GivesWindowsReasonWhenTheFileCannotBeOpened) {
  const std::wstring folder = FreshTestFolder();
  std::string bytes = "left over";
  EXPECT_EQ(ReadWholeFile(folder + L"missing.txt", FILE_SHARE_READ, 100, bytes),
            std::optional<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(bytes.empty());

  // Held open by a writer that shares nothing: the reader is refused, not handed half a file.
  const std::wstring held = folder + L"held.txt";
  WriteFileForTest(held, "written");
  const TFileHandle writer(
      CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer.Valid());
  EXPECT_EQ(ReadWholeFile(held, FILE_SHARE_READ | FILE_SHARE_WRITE, 100, bytes),
            std::optional<std::uint32_t>(ERROR_SHARING_VIOLATION));
}

TEST(WholeFileTest, AnOpenFileIsReadFromWhereItStands) {
  const std::wstring path = FreshTestFolder() + L"file.bin";
  const std::string written = Bytes(5000);
  WriteFileForTest(path, written);
  const TFileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.Valid());
  ASSERT_NE(SetFilePointer(file.Get(), 1000, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(file.Get(), 5000, bytes), std::nullopt);
  EXPECT_EQ(bytes, written.substr(1000));
}

}  // namespace
