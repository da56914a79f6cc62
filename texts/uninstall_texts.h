// Every text the uninstaller shows, per compiled language, stored as UTF-8 with CR line breaks.
#pragma once

#include "texts/ui_texts.h"

extern TLanguageTexts UninstallQuestion;
extern TLanguageTexts UninstallDone;
extern TLanguageTexts UninstallKeptNote;
extern TLanguageTexts UninstallIncompleteFmt;
extern TLanguageTexts UninstallMoreItemsFmt;
extern TLanguageTexts UninstallSkippedLineFmt;
extern TLanguageTexts UninstallRunning;
extern TLanguageTexts UninstallPortableFmt;
extern TLanguageTexts UninstallNoLogFmt;
extern TLanguageTexts UninstallOtherInstallationFmt;
extern TLanguageTexts UninstallNoLogOtherFmt;
