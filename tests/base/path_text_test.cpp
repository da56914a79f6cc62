// Paths as text: the final backslash, the folder part and joining a folder to a name.
#include "base/path_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf_text.h"

namespace {

std::string Narrow(std::wstring_view text) { return WideToUtf8(text); }

TEST(PathTextTest, IncludeBackslashEndsInOneBackslash) {
  const struct {
    std::wstring path, expected;
  } cases[] = {
      {L"", L""},
      {L"C:", L"C:\\"},
      {L"C:\\", L"C:\\"},
      {L"C:\\Docs", L"C:\\Docs\\"},
      {L"C:\\Docs/", L"C:\\Docs\\"},       // a final slash becomes the backslash
      {L"C:/Docs/x", L"C:/Docs/x\\"},      // inner slashes stay
      {L"C:\\Docs\\\\", L"C:\\Docs\\\\"},  // only the last character is looked at
  };
  for (const auto& c : cases) {
    std::wstring path = c.path;
    IncludeBackslash(path);
    EXPECT_EQ(path, c.expected) << Narrow(c.path);
  }
}

TEST(PathTextTest, ExcludeBackslashDropsOneFinalBackslash) {
  const struct {
    std::wstring path, expected;
  } cases[] = {
      {L"", L""},
      {L"C:", L"C:"},
      {L"C:\\", L"C:"},
      {L"C:\\Docs/", L"C:\\Docs/"},  // a final slash stays
      {L"C:\\Docs\\\\", L"C:\\Docs\\"},
      {L"\\", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExcludeBackslash(c.path), c.expected) << Narrow(c.path);
}

TEST(PathTextTest, FolderPartKeepsEverythingUpToTheLastBackslashOrColon) {
  const struct {
    std::wstring path, expected;
  } cases[] = {
      {L"C:\\Docs\\Lettre.rtf", L"C:\\Docs\\"},
      {L"C:\\Docs\\", L"C:\\Docs\\"},
      {L"C:Lettre.rtf", L"C:"},
      {L"C:\\", L"C:\\"},
      {L"Lettre.rtf", L""},
      {L"Docs/Lettre.rtf", L""},  // a slash is no separator here
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderPart(c.path), c.expected) << Narrow(c.path);
}

TEST(PathTextTest, CombinePathJoinsFolderAndUtf8Name) {
  EXPECT_EQ(CombinePath(L"", "Licence.txt"), L"Licence.txt");
  EXPECT_EQ(CombinePath(L"C:\\Dest", "Licence.txt"), L"C:\\Dest\\Licence.txt");
  EXPECT_EQ(CombinePath(L"C:\\Dest/", "Licence.txt"), L"C:\\Dest\\Licence.txt");
  EXPECT_EQ(CombinePath(L"C:\\Dest\\", "Mod\xC3\xA8les de document"), L"C:\\Dest\\Mod\u00E8les de document");
}

}  // namespace
