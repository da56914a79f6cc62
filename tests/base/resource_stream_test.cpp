// Resource streams: a resource read in place, and resources that are not there.
#include "base/resource_stream.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "base/errors.h"

namespace {

TEST(ResourceStreamTest, AMissingResourceRaisesWithTheWindowsCode) {
  // This test program carries no resources at all; kernel32 carries version resources, but not
  // that one.
  try {
    TResourceStream stream(L"LOGO", L"PNG");
    ADD_FAILURE() << "opened a resource the program does not carry";
  } catch (const EIoError& error) {
    EXPECT_EQ(error.WindowsError(), static_cast<std::uint32_t>(ERROR_RESOURCE_DATA_NOT_FOUND)) << error.what();
    EXPECT_STREQ(error.what(), "resource LOGO of type PNG not found");
  }
  try {
    TResourceStream stream(MAKEINTRESOURCEW(4321), RT_VERSION, GetModuleHandleW(L"kernel32.dll"));
    ADD_FAILURE() << "opened a resource kernel32 does not carry";
  } catch (const EIoError& error) {
    EXPECT_EQ(error.WindowsError(), static_cast<std::uint32_t>(ERROR_RESOURCE_NAME_NOT_FOUND)) << error.what();
    EXPECT_STREQ(error.what(), "resource #4321 of type #16 not found");
  }
}

TEST(ResourceStreamTest, ReadsAResourceInPlaceAndWritesNothing) {
  // Every system DLL carries its version resource, number 1.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  TResourceStream stream(MAKEINTRESOURCEW(1), RT_VERSION, kernel);
  const HRSRC resource = FindResourceW(kernel, MAKEINTRESOURCEW(1), RT_VERSION);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(SizeofResource(kernel, resource)));
  EXPECT_EQ(stream.Memory(), LockResource(LoadResource(kernel, resource)));
  // A version resource opens with its length, then the length of its fixed part, 52 bytes.
  std::uint16_t lengths[2] = {};
  stream.ReadBuffer(lengths, sizeof lengths);
  EXPECT_EQ(lengths[0], stream.Size());
  EXPECT_EQ(lengths[1], 52);
  EXPECT_EQ(stream.Write("x", 1), 0);
  EXPECT_THROW(stream.WriteBuffer("x", 1), EIoError);
}

}  // namespace
