// Every text the uninstaller shows, per compiled language, stored as UTF-8 with CR line breaks.
#include "texts/uninstall_texts.h"

TLanguageTexts UninstallQuestion = {
    "Voulez-vous supprimer le traitement de texte Corvelle et ses modèles de votre ordinateur ?\r\r"
    "Vos documents et les modèles que vous avez modifiés seront conservés."};
TLanguageTexts UninstallDone = {"Le traitement de texte Corvelle a été supprimé de votre ordinateur."};
TLanguageTexts UninstallKeptNote = {"Vos documents et les modèles que vous avez modifiés ont été conservés."};
TLanguageTexts UninstallIncompleteFmt = {
    "Le traitement de texte Corvelle a été supprimé, sauf les éléments suivants, qui n'ont pas pu l'être :\r%s"};
TLanguageTexts UninstallMoreItemsFmt = {"… et %s autres éléments."};
TLanguageTexts UninstallSkippedLineFmt = {
    "%s (ligne du journal d'installation hors des dossiers du programme, ignorée)"};
TLanguageTexts UninstallRunning = {
    "Le traitement de texte Corvelle est en cours d'exécution.\r"
    "Fermez-le, puis recommencez la désinstallation."};
TLanguageTexts UninstallPortableFmt = {
    "Cette copie du traitement de texte Corvelle est une copie portable : elle n'a pas été installée "
    "et ne se désinstalle pas.\rPour la supprimer, supprimez son dossier :\r%s"};
TLanguageTexts UninstallNoLogFmt = {
    "Le journal d'installation « %s » est introuvable ou illisible : seules les entrées du traitement "
    "de texte Corvelle dans le Registre ont été supprimées, aucun fichier.\r"
    "Vous pouvez supprimer vous-même le dossier %s."};
TLanguageTexts UninstallOtherInstallationFmt = {
    "Le traitement de texte Corvelle reste installé dans le dossier %s : les raccourcis, les modèles "
    "et les réglages qu'il partage avec cette copie ont été conservés."};
TLanguageTexts UninstallNoLogOtherFmt = {
    "Le journal d'installation « %s » est introuvable ou illisible : rien n'a été supprimé.\r"
    "Le traitement de texte Corvelle reste installé dans le dossier %s."};
