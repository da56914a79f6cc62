// What every text of the setup and of the uninstaller must keep through any edit (UTF-8, CR line
// breaks, the placeholders the program fills, the accelerators of each page), and the filling of
// placeholders.
#include "texts/ui_texts.h"
#include "texts/uninstall_texts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---- The whole table ----

struct TTableEntry {
  const char* Name;
  const TLanguageTexts* Texts;
  int Arguments;  // how many "%s" the program fills in this text
};

const TTableEntry kTextTable[] = {
    {"ProductName", &ProductName, 0},
    {"WelcomeFmt", &WelcomeFmt, 2},
    {"LicenceAcceptCaption", &LicenceAcceptCaption, 0},
    {"PortableCaption", &PortableCaption, 0},
    {"StartText", &StartText, 0},
    {"AllUsersCaption", &AllUsersCaption, 0},
    {"DesktopShortcutCaption", &DesktopShortcutCaption, 0},
    {"FinishFmt", &FinishFmt, 2},
    {"LaunchCaption", &LaunchCaption, 0},
    {"ProductDescription", &ProductDescription, 0},
    {"ProductTitle", &ProductTitle, 0},
    {"SetupTitle", &SetupTitle, 0},
    {"MsgLicenceNotAccepted", &MsgLicenceNotAccepted, 0},
    {"MsgCloseRunning", &MsgCloseRunning, 0},
    {"MsgConfirmCancel", &MsgConfirmCancel, 0},
    {"PortableHelpUrl", &PortableHelpUrl, 0},
    {"MsgPortableNotHere", &MsgPortableNotHere, 0},
    {"MsgCannotCreateFile", &MsgCannotCreateFile, 1},
    {"MsgPayloadDamaged", &MsgPayloadDamaged, 0},
    {"BackCaption", &BackCaption, 0},
    {"NextCaption", &NextCaption, 0},
    {"FinishCaption", &FinishCaption, 0},
    {"CancelCaption", &CancelCaption, 0},
    {"BrowseCaption", &BrowseCaption, 0},
    {"BetaSuffix", &BetaSuffix, 0},
    {"UninstallQuestion", &UninstallQuestion, 0},
    {"UninstallDone", &UninstallDone, 0},
    {"UninstallKeptNote", &UninstallKeptNote, 0},
    {"UninstallIncompleteFmt", &UninstallIncompleteFmt, 1},
    {"UninstallMoreItemsFmt", &UninstallMoreItemsFmt, 1},
    {"UninstallSkippedLineFmt", &UninstallSkippedLineFmt, 1},
    {"UninstallRunning", &UninstallRunning, 0},
    {"UninstallPortableFmt", &UninstallPortableFmt, 1},
    {"UninstallNoLogFmt", &UninstallNoLogFmt, 2},
    {"UninstallOtherInstallationFmt", &UninstallOtherInstallationFmt, 1},
    {"UninstallNoLogOtherFmt", &UninstallNoLogOtherFmt, 2},
};

struct TText {
  std::string Name;  // the table's name, with the language and page where they apply
  std::string_view Text;
  int Arguments;
};

// `name` followed by "[index]".
std::string Indexed(std::string name, std::size_t index) {
  return name.append("[").append(std::to_string(index)).append("]");
}

// Every text of every language: the table above, the page titles and the languages' own names.
std::vector<TText> AllTexts() {
  std::vector<TText> texts;
  for (std::size_t language = 0; language < kLanguageCount; ++language) {
    for (const TTableEntry& entry : kTextTable) {
      texts.push_back({Indexed(entry.Name, language), (*entry.Texts)[language], entry.Arguments});
    }
    for (std::size_t page = 0; page < kPageCount; ++page) {
      texts.push_back({Indexed(Indexed("PageTitles", language), page), PageTitles[language][page], 0});
    }
    texts.push_back({Indexed("UILanguages", language).append(".LangName"), UILanguages[language].LangName, 0});
  }
  return texts;
}

// ---- Strict UTF-8 ----

// A lead byte of a longer sequence: the sequence's length, the lead's bits of the code point,
// and the smallest code point that needs this many bytes.
struct TUtf8Lead {
  unsigned char mask, pattern, bits;
  std::size_t length;
  char32_t shortest;
};
constexpr TUtf8Lead kUtf8Leads[] = {
    {0xE0, 0xC0, 0x1F, 2, 0x80}, {0xF0, 0xE0, 0x0F, 3, 0x800}, {0xF8, 0xF0, 0x07, 4, 0x10000}};

// Whether `text` is strict UTF-8: every sequence complete, no continuation byte without its
// lead, no longer form than needed, no surrogate, nothing past U+10FFFF.
bool IsStrictUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t point = 0;
    char32_t shortest = 0;
    for (const TUtf8Lead& form : kUtf8Leads) {
      if ((lead & form.mask) != form.pattern) continue;
      length = form.length;
      point = lead & form.bits;
      shortest = form.shortest;
    }
    if (length == 0) return false;  // a stray continuation byte, or a byte UTF-8 never uses
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    if (point < shortest || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

TEST(StrictUtf8Test, TellsUtf8FromEverythingElse) {
  const struct {
    const char* label;
    std::string_view text;
    bool valid;
  } cases[] = {
      {"plain ASCII", "Suite >", true},
      {"two-byte letters",
       "Fran\xC3\xA7"
       "ais, termin\xC3\xA9"
       "e",
       true},
      {"three-byte sign", "\xE2\x80\xA6", true},
      {"last three-byte point", "\xEF\xBF\xBF", true},
      {"four-byte point", "\xF0\x9F\x93\x81", true},
      {"last point", "\xF4\x8F\xBF\xBF", true},
      {"Latin-1 letters",
       "Fran\xE7"
       "ais",
       false},
      {"stray continuation byte",
       "a\x80"
       "b",
       false},
      {"lead at the end", "termin\xC3", false},
      {"lead before ASCII",
       "\xC3"
       "e",
       false},
      {"overlong slash, two bytes", "\xC0\xAF", false},
      {"overlong two-byte lead C1", "\xC1\xBF", false},
      {"overlong slash, three bytes", "\xE0\x80\xAF", false},
      {"overlong, four bytes", "\xF0\x8F\xBF\xBF", false},
      {"lone high surrogate", "\xED\xA0\x80", false},
      {"lone low surrogate", "\xED\xBF\xBF", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"byte never used", "\xFF", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStrictUtf8(c.text), c.valid) << c.label;
}

// ---- Properties of every text ----

TEST(UITextsTest, EveryTextIsUtf8WithItsAccents) {
  bool anyNonAscii = false;
  for (const TText& t : AllTexts()) {
    EXPECT_TRUE(IsStrictUtf8(t.Text)) << t.Name;
    for (const char ch : t.Text) anyNonAscii = anyNonAscii || static_cast<unsigned char>(ch) >= 0x80;
  }
  // French has accents: a table without a single non-ASCII byte lost them on the way.
  EXPECT_TRUE(anyNonAscii);
}

TEST(UITextsTest, LineBreaksAreLoneCarriageReturns) {
  for (const TText& t : AllTexts()) {
    EXPECT_EQ(t.Text.find('\n'), std::string_view::npos) << t.Name;
    for (const char ch : t.Text) {
      if (ch == '\r') continue;
      EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << t.Name << ": control byte " << int{ch};
    }
  }
}

TEST(UITextsTest, EveryTextHasExactlyThePlaceholdersTheProgramFills) {
  for (const TText& t : AllTexts()) {
    int placeholders = 0;
    for (std::size_t i = 0; i < t.Text.size(); ++i) {
      if (t.Text[i] != '%') continue;
      const bool isPlaceholder = i + 1 < t.Text.size() && t.Text[i + 1] == 's';
      EXPECT_TRUE(isPlaceholder) << t.Name << ": a \"%\" that is not \"%s\" at " << i;
      if (!isPlaceholder) continue;
      ++placeholders;
      ++i;
    }
    EXPECT_EQ(placeholders, t.Arguments) << t.Name;
  }
}

// The accelerator letter of a caption, in lower case; 0 when it has none.
char AcceleratorOf(std::string_view caption) {
  const std::size_t at = caption.find('&');
  if (at == std::string_view::npos || at + 1 >= caption.size()) return 0;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
}

TEST(UITextsTest, EveryAcceleratorIsOneAmpersandBeforeALetter) {
  int withAccelerator = 0;
  for (const TText& t : AllTexts()) {
    const std::size_t at = t.Text.find('&');
    if (at == std::string_view::npos) continue;
    ++withAccelerator;
    EXPECT_EQ(t.Text.find('&', at + 1), std::string_view::npos) << t.Name << ": more than one \"&\"";
    EXPECT_TRUE(at + 1 < t.Text.size() && std::isalpha(static_cast<unsigned char>(t.Text[at + 1])))
        << t.Name << ": \"&\" not before a letter";
  }
  EXPECT_GT(withAccelerator, 0);
}

TEST(UITextsTest, CaptionsShownTogetherHaveDifferentAccelerators) {
  for (std::size_t language = 0; language < kLanguageCount; ++language) {
    const auto text = [language](const TLanguageTexts& texts) { return texts[language]; };
    // The boxes and buttons of each page with the button row as the wizard shows it there: no
    // Back on the welcome page, Finish in place of Next on the last one.
    const struct {
      const char* page;
      std::vector<const char*> captions;
    } pages[] = {
        {"welcome", {text(NextCaption), text(CancelCaption)}},
        {"licence", {text(LicenceAcceptCaption), text(BackCaption), text(NextCaption), text(CancelCaption)}},
        {"destination",
         {text(BrowseCaption), text(PortableCaption), text(BackCaption), text(NextCaption), text(CancelCaption)}},
        {"ready",
         {text(AllUsersCaption), text(DesktopShortcutCaption), text(BackCaption), text(NextCaption),
          text(CancelCaption)}},
        {"installing", {text(BackCaption), text(NextCaption), text(CancelCaption)}},
        {"finished", {text(LaunchCaption), text(BackCaption), text(FinishCaption), text(CancelCaption)}},
    };
    for (const auto& page : pages) {
      std::string letters;
      for (const char* caption : page.captions) {
        const char letter = AcceleratorOf(caption);
        if (letter == 0) continue;
        EXPECT_EQ(letters.find(letter), std::string::npos)
            << "language " << language << ", page " << page.page << ": \"" << caption << "\" repeats &" << letter;
        letters.push_back(letter);
      }
    }
  }
}

TEST(UITextsTest, HelpAddressIsSecureAndEndsInTheHelpPagePath) {
  for (std::size_t language = 0; language < kLanguageCount; ++language) {
    const std::string address = PortableHelpUrl[language];
    EXPECT_TRUE(address.starts_with("https://")) << address;
    const std::string pagePath = std::string("/").append(UILanguages[language].LangCode).append("/help/portable.htm");
    EXPECT_TRUE(address.ends_with(pagePath)) << address;
  }
}

TEST(UITextsTest, LanguageRecordIsFrench) {
  EXPECT_EQ(UILanguages[0].LangId, LANG_FRENCH);
  EXPECT_STREQ(UILanguages[0].LangCode, "fr");
  EXPECT_STREQ(UILanguages[0].LangName,
               "Fran\xC3\xA7"
               "ais");
  EXPECT_EQ(CurrentLanguage, 0);
}

// ---- Filling the placeholders ----

// The pieces of `format` around its "%s", found without FormatText.
std::vector<std::string> PiecesAround(std::string_view format) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = format.find("%s"); at != std::string_view::npos; at = format.find("%s", start)) {
    pieces.emplace_back(format.substr(start, at - start));
    start = at + 2;
  }
  pieces.emplace_back(format.substr(start));
  return pieces;
}

TEST(FormatTextTest, FillsPlaceholdersInOrder) {
  const std::vector<std::vector<std::string_view>> argumentLists = {
      {ProductTitle[0], BetaSuffix[0]},  // what the wizard shows
      {"<titre>", " <b\xC3\xAAta>"},     // two texts that cannot be taken one for the other
  };
  for (const char* format : {WelcomeFmt[0], FinishFmt[0]}) {
    const std::vector<std::string> pieces = PiecesAround(format);
    ASSERT_EQ(pieces.size(), 3u) << format;
    for (const auto& arguments : argumentLists) {
      const std::string expected =
          pieces[0] + std::string(arguments[0]) + pieces[1] + std::string(arguments[1]) + pieces[2];
      EXPECT_EQ(FormatText(format, arguments), expected);
    }
  }
  EXPECT_EQ(FormatText("%s-%s-%s", {"a", "b"}), "a-b-");
  EXPECT_EQ(FormatText("100%", {}), "100%");
  EXPECT_EQ(FormatText("%d %s", {"x"}), "%d x");
}

TEST(FormatTextTest, CutsTheResultAtItsLimit) {
  const std::vector<std::string> pieces = PiecesAround(MsgCannotCreateFile[0]);
  ASSERT_EQ(pieces.size(), 2u);
  const std::string path = "C:\\" + std::string(5000, 'd') + "\\cwp.exe";
  const std::string message = FormatText(MsgCannotCreateFile[0], {path});
  ASSERT_EQ(message.size(), kFormatTextLimit);
  EXPECT_EQ(message, (pieces[0] + path).substr(0, kFormatTextLimit));

  // A message that fits is whole.
  const std::string shortPath = "C:\\Corvelle\\cwp.exe";
  EXPECT_EQ(FormatText(MsgCannotCreateFile[0], {shortPath}), pieces[0] + shortPath + pieces[1]);
}

}  // namespace
