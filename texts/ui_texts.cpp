// Every text the user sees, per compiled language, stored as UTF-8 with CR line breaks.
#include "texts/ui_texts.h"

#include "texts/product_version.h"

std::uint8_t CurrentLanguage = 0;

const TUILangInfo UILanguages[kLanguageCount] = {
    {0x0C, "fr", "Français"},
};

TLanguageTexts ProductName = {"Traitement de texte Corvelle"};
TLanguageTexts WelcomeFmt = {"Ce programme va installer %s (version " CORVELLE_PRODUCT_VERSION
                             "%s) sur votre ordinateur."};
TLanguageTexts LicenceAcceptCaption = {"J'&accepte l'Accord de licence ci-dessus dans son intégralité"};
TLanguageTexts PortableCaption = {"Installer une copie &portable"};
TLanguageTexts StartText = {
    "Traitement de texte Corvelle est maintenant prêt à être installé.\r\r"
    "Cliquez sur \"Suite\" pour commencer l'installation. Cliquez sur \"Retour\" pour revoir ou "
    "modifier les options de l'installation."};
TLanguageTexts AllUsersCaption = {"Installer pour &tous les utilisateurs de cet ordinateur"};
TLanguageTexts DesktopShortcutCaption = {"Créer un raccourci &Bureau"};
TLanguageTexts FinishFmt = {"%s " CORVELLE_PRODUCT_VERSION
                            "%s a été installé avec succès sur votre ordinateur.\r\r"
                            "Cliquez sur Terminer pour quitter ce programme d'installation."};
TLanguageTexts LaunchCaption = {"&Lancer Traitement de texte Corvelle tout de suite"};
TLanguageTexts ProductDescription = {"Traitement de texte compact, rapide, puissant, et par dessus tout pratique"};
TLanguageTexts ProductTitle = {"Traitement de texte Corvelle (Version Light)"};
TLanguageTexts SetupTitle = {"Installation du traitement de texte Corvelle (Version Light)"};
const char* const PageTitles[kLanguageCount][kPageCount] = {
    {
        "Merci de faire confiance à Corvelle", "Accord de Licence", "Choix du dossier d'installation",
        "L'installation peut commencer", "Installation", "Installation terminée",
        "",  // the closing step is never displayed
    },
};
TLanguageTexts MsgLicenceNotAccepted = {
    "L'installation de ce programme est liée à l'acceptation de l'ensemble des termes du Contrat "
    "de Licence du traitement de texte Corvelle."};
TLanguageTexts MsgCloseRunning = {
    "Veuillez fermer tous les exemplaires du traitement de texte Corvelle actuellement ouverts\r"
    "avant de cliquer sur le bouton \"OK\" ci-dessous."};
TLanguageTexts MsgConfirmCancel = {
    "L'installation n'est pas terminée !\r\r"
    "Pour poursuivre l'installation maintenant, cliquez sur \"Non\".\r\r"
    "Pour interrompre l'installation, cliquez sur \"Oui\"."};
TLanguageTexts PortableHelpUrl = {"https://aide.corvelle.fr/fr/help/portable.htm"};
TLanguageTexts MsgPortableNotHere = {"Une copie portable ne peut pas être installée dans ce dossier."};
TLanguageTexts MsgCannotCreateFile = {
    "Impossible de créer le fichier \"%s\".\r"
    "Ce fichier est peut-être actuellement utilisé par une autre application.\r\r"
    "Veuillez vous assurer que le processus d'installation du traitement de texte Corvelle n'est "
    "pas bloqué par votre logiciel de sécurité (pare-feu ou antivirus)."};
TLanguageTexts MsgPayloadDamaged = {
    "Le programme d'installation est endommagé : les fichiers qu'il contient ne peuvent pas être "
    "lus. Rien n'a été installé.\r\r"
    "Veuillez vous procurer à nouveau le programme d'installation du traitement de texte Corvelle."};
TLanguageTexts MsgAllUsersNotPossible = {
    "L'installation pour tous les utilisateurs n'est pas possible : le programme d'installation "
    "a été lancé sans les droits d'administrateur, ou il ne peut pas écrire dans le dossier "
    "\"%s\". Rien n'a été installé.\r\r"
    "Veuillez relancer le programme d'installation en tant qu'administrateur, ou l'installer "
    "pour vous seul avec l'option /CURRENTUSER."};
TLanguageTexts CurrentUserOnlyText = {
    "Le programme d'installation a été lancé sans les droits d'administrateur : le traitement de "
    "texte Corvelle sera installé pour vous seul."};
TLanguageTexts OwnInstallationUpdateText = {
    "Le traitement de texte Corvelle est déjà installé pour vous seul : c'est cette installation "
    "qui sera mise à jour."};
TLanguageTexts AllUsersRestartCaption = {"Installer pour &tous les utilisateurs"};
TLanguageTexts MsgDestinationNotWritable = {
    "Le programme d'installation ne peut pas écrire dans le dossier \"%s\".\r\r"
    "Veuillez choisir un autre dossier."};
TLanguageTexts BackCaption = {"< &Retour"};
TLanguageTexts NextCaption = {"&Suite >"};
TLanguageTexts FinishCaption = {"&Terminer"};
TLanguageTexts CancelCaption = {"Annuler"};
TLanguageTexts BrowseCaption = {"Parcourir..."};
TLanguageTexts BetaSuffix = {""};

std::string FormatText(std::string_view format, const std::vector<std::string_view>& arguments) {
  std::string result;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size() && result.size() < kFormatTextLimit; ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (next < arguments.size()) result.append(arguments[next++]);
      ++i;
    } else {
      result.push_back(format[i]);
    }
  }
  if (result.size() > kFormatTextLimit) result.resize(kFormatTextLimit);
  return result;
}
