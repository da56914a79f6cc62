// The French text table byte for byte where a slip would show, and the filling of placeholders.
#include "texts/ui_texts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(UITextsTest, TextsKeepTheirLineBreaksQuotesAccentsAndAccelerators) {
  const struct {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"ProductName", ProductName[0], "Traitement de texte Corvelle"},
      {"SetupTitle", SetupTitle[0], "Installation du traitement de texte Corvelle (Version Light)"},
      {"LicenceAcceptCaption", LicenceAcceptCaption[0],
       "J'&accepte l'Accord de licence ci-dessus dans son int\xC3\xA9gralit\xC3\xA9"},
      {"DesktopShortcutCaption", DesktopShortcutCaption[0], "Cr\xC3\xA9" "er un raccourci &Bureau"},
      {"MsgCloseRunning", MsgCloseRunning[0],
       "Veuillez fermer tous les exemplaires du traitement de texte Corvelle actuellement ouverts\r"
       "avant de cliquer sur le bouton \"OK\" ci-dessous."},
      {"MsgConfirmCancel", MsgConfirmCancel[0],
       "L'installation n'est pas termin\xC3\xA9" "e !\r\r"
       "Pour poursuivre l'installation maintenant, cliquez sur \"Non\".\r\r"
       "Pour interrompre l'installation, cliquez sur \"Oui\"."},
      {"PageTitles[0]", PageTitles[0][0], "Merci de faire confiance \xC3\xA0 Corvelle"},
      {"PageTitles[5]", PageTitles[0][5], "Installation termin\xC3\xA9" "e"},
      {"PageTitles[6]", PageTitles[0][6], ""},
      {"BackCaption", BackCaption[0], "< &Retour"},
      {"NextCaption", NextCaption[0], "&Suite >"},
      {"BrowseCaption", BrowseCaption[0], "Parcourir..."},
      {"BetaSuffix", BetaSuffix[0], ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.text, c.expected) << c.name;
  // The only line break inside a text is a lone CR.
  for (const char* text : {StartText[0], FinishFmt[0], MsgCannotCreateFile[0], MsgConfirmCancel[0]}) {
    EXPECT_EQ(std::strchr(text, '\n'), nullptr) << text;
    EXPECT_NE(std::strchr(text, '\r'), nullptr) << text;
  }
}

TEST(UITextsTest, HelpAddressEndsInTheHelpPagePath) {
  const std::string address = PortableHelpUrl[0];
  EXPECT_TRUE(address.starts_with("https://"));
  EXPECT_TRUE(address.ends_with("/fr/help/portable.htm"));
}

TEST(UITextsTest, LanguageRecordIsFrench) {
  EXPECT_EQ(UILanguages[0].LangId, 12);
  EXPECT_STREQ(UILanguages[0].LangCode, "fr");
  EXPECT_STREQ(UILanguages[0].LangName, "Fran\xC3\xA7" "ais");
  EXPECT_EQ(CurrentLanguage, 0);
}

TEST(FormatTextTest, FillsPlaceholdersInOrder) {
  EXPECT_EQ(FormatText(WelcomeFmt[0], {ProductTitle[0], BetaSuffix[0]}),
            "Ce programme va installer Traitement de texte Corvelle (Version Light) (version 5.0.0.12) sur votre "
            "ordinateur.");
  EXPECT_EQ(FormatText(FinishFmt[0], {ProductTitle[0], BetaSuffix[0]}),
            "Traitement de texte Corvelle (Version Light) 5.0.0.12 a \xC3\xA9t\xC3\xA9 install\xC3\xA9 avec "
            "succ\xC3\xA8s sur votre ordinateur.\r\rCliquez sur Terminer pour quitter ce programme d'installation.");
  EXPECT_EQ(FormatText("%s-%s-%s", {"a", "b"}), "a-b-");
  EXPECT_EQ(FormatText("100%", {}), "100%");
  EXPECT_EQ(FormatText("%d %s", {"x"}), "%d x");
}

TEST(FormatTextTest, CutsTheResultAtItsLimit) {
  const std::string path = "C:\\" + std::string(5000, 'd') + "\\cwp.exe";
  const std::string message = FormatText(MsgCannotCreateFile[0], {path});
  ASSERT_EQ(message.size(), kFormatTextLimit);
  EXPECT_EQ(message, (std::string("Impossible de cr\xC3\xA9" "er le fichier \"") + path).substr(0, 4097));

  // A message that fits is whole.
  const std::string shortMessage = FormatText(MsgCannotCreateFile[0], {"C:\\Corvelle\\cwp.exe"});
  EXPECT_TRUE(shortMessage.starts_with("Impossible de cr\xC3\xA9" "er le fichier \"C:\\Corvelle\\cwp.exe\".\r"));
  EXPECT_TRUE(shortMessage.ends_with("(pare-feu ou antivirus)."));
}

}  // namespace
