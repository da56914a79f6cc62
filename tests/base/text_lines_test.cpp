// Text lines: the text-file format of the logs (line breaks, NUL, CR LF after every line).
#include "base/text_lines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using TLines = std::vector<std::string>;

struct TSplitCase {
  const char* label;
  std::string bytes;
  TLines expected;
};

class SplitTextLinesTest : public testing::TestWithParam<TSplitCase> {};

std::string CaseName(const testing::TestParamInfo<TSplitCase>& info) {
  std::string name;
  for (const char ch : std::string(info.param.label)) {
    name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
  }
  return name;
}

TEST_P(SplitTextLinesTest, EndsLinesAtEveryKindOfBreak) {
  const TSplitCase& c = GetParam();
  EXPECT_EQ(SplitTextLines(c.bytes), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    TextLines, SplitTextLinesTest,
    testing::Values(TSplitCase{"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
                    TSplitCase{"lone CR", "one\rtwo\r", {"one", "two"}},
                    TSplitCase{"lone LF", "one\ntwo\n", {"one", "two"}},
                    TSplitCase{"mixed breaks", "a\r\nb\rc\nd\r\ne", {"a", "b", "c", "d", "e"}},
                    TSplitCase{"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
                    TSplitCase{"CR then CR LF is two breaks", "a\r\r\nb", {"a", "", "b"}},
                    TSplitCase{"final line without a break", "a\r\nlast", {"a", "last"}},
                    TSplitCase{"single line without a break", "only", {"only"}}, TSplitCase{"empty text", "", {}},
                    TSplitCase{"a lone break is one empty line", "\r\n", {""}},
                    TSplitCase{"empty lines kept in the middle", "a\r\n\r\n\n\rb\r\n", {"a", "", "", "", "b"}},
                    TSplitCase{"empty lines kept at the end", "a\r\n\r\n", {"a", ""}},
                    TSplitCase{"NUL ends the text", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}},
                    TSplitCase{"NUL between CR and LF", "a\r\0\nb"s, {"a"}}, TSplitCase{"NUL first", "\0a\r\n"s, {}},
                    TSplitCase{"bytes kept as they are", " Mod\xC3\xA8les\t\xFF \r\n", {" Mod\xC3\xA8les\t\xFF "}}),
    CaseName);

TEST(TextLinesJoinTest, PutsCrLfAfterEveryLine) {
  EXPECT_EQ(JoinTextLines({"Made Dir: C:\\A\\", "", "File Copy: C:\\A\\cwp.exe"}),
            "Made Dir: C:\\A\\\r\n\r\nFile Copy: C:\\A\\cwp.exe\r\n");
  EXPECT_EQ(JoinTextLines({""}), "\r\n");
  EXPECT_EQ(JoinTextLines({"Mod\xC3\xA8les"}), "Mod\xC3\xA8les\r\n");
}

TEST(TextLinesJoinTest, NoLinesGiveNoBytes) { EXPECT_EQ(JoinTextLines({}), ""); }

TEST(TextLinesJoinTest, SplittingGivesTheLinesBack) {
  const TLines lines = {"first", "", "  spaced  ", "", "Caf\xC3\xA9"};
  EXPECT_EQ(SplitTextLines(JoinTextLines(lines)), lines);
}

}  // namespace
