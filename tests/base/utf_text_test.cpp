// UTF-8 and UTF-16 conversions: the byte rules, surrogates, stray and four-byte sequences.
#include "base/utf_text.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

struct TDecodeCase {
  const char* label;
  std::string bytes;
  std::wstring expected;
};

class Utf8ToWideTest : public testing::TestWithParam<TDecodeCase> {};

// Names each case after its label, so a failing case is named in the test list.
std::string CaseName(const testing::TestParamInfo<TDecodeCase>& info) {
  std::string name;
  for (const char ch : std::string(info.param.label)) {
    name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
  }
  return name;
}

TEST_P(Utf8ToWideTest, DecodesByTheByteRules) {
  const TDecodeCase& c = GetParam();
  EXPECT_EQ(Utf8ToWide(c.bytes), c.expected) << c.label;
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    ByteRules, Utf8ToWideTest,
    testing::Values(TDecodeCase{"plain ASCII", "Licence.txt", L"Licence.txt"},
                    TDecodeCase{"two-byte letter", "Mod\xC3\xA8les", L"Mod\u00E8les"},
                    TDecodeCase{"three-byte character", "\xE2\x82\xAC 5", L"\u20AC 5"},
                    TDecodeCase{"highest two-byte and lowest three-byte", "\xDF\xBF\xE0\xA0\x80", L"\u07FF\u0800"},
                    TDecodeCase{"a zero byte ends the text", "ab\0cd"s, L"ab"},
                    TDecodeCase{"four-byte sequence vanishes whole", "a\xF0\x9F\x98\x80z", L"az"},
                    TDecodeCase{"stray continuation byte skips four bytes",
                                "a\x80"
                                "bcdX",
                                L"aX"},
                    TDecodeCase{"byte 0xBF skips four bytes",
                                "\xBF"
                                "123"
                                "4",
                                L"4"},
                    TDecodeCase{"byte 0xFF skips four bytes",
                                "\xFF"
                                "abcde",
                                L"de"},
                    TDecodeCase{"following byte is not checked",
                                "\xC3"
                                "A",
                                std::wstring(1, wchar_t{0xC1})},
                    TDecodeCase{"two-byte lead cut by the end", "ab\xC3", L"ab"},
                    TDecodeCase{"three-byte lead cut by the end", "ab\xE2\x82", L"ab"},
                    TDecodeCase{"lead cut by the zero that ends the text", "ab\xC3\0\xA9"s, L"ab"},
                    TDecodeCase{"skip runs past the end", "ab\xF0\x9F", L"ab"}, TDecodeCase{"empty text", "", L""}),
    CaseName);

TEST(WideToUtf8Test, EncodesEachCodeUnitOnItsOwn) {
  EXPECT_EQ(WideToUtf8(L"C:\\Corvelle"), "C:\\Corvelle");
  EXPECT_EQ(WideToUtf8(L"\u00E9"), "\xC3\xA9");
  EXPECT_EQ(WideToUtf8(L"\u007F\u0080"), "\x7F\xC2\x80");
  EXPECT_EQ(WideToUtf8(L"\u07FF\u0800"), "\xDF\xBF\xE0\xA0\x80");
  EXPECT_EQ(WideToUtf8(L"\uFFFF"), "\xEF\xBF\xBF");
  // A character outside the Basic Multilingual Plane is two surrogates, three bytes each.
  const std::wstring smiley = {wchar_t{0xD83D}, wchar_t{0xDE00}};
  EXPECT_EQ(WideToUtf8(smiley), "\xED\xA0\xBD\xED\xB8\x80");
}

TEST(WideToUtf8Test, EveryCodeUnitSurvivesTheWayBack) {
  std::wstring all;
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) all.push_back(static_cast<wchar_t>(unit));
  EXPECT_EQ(Utf8ToWide(WideToUtf8(all)), all);
  // Lone and reversed surrogates, as a damaged path may hold them.
  const std::wstring odd = {L'a', wchar_t{0xDC00}, wchar_t{0xD800}, L'b'};
  EXPECT_EQ(Utf8ToWide(WideToUtf8(odd)), odd);
}

}  // namespace
