// Every text the user sees, per compiled language, stored as UTF-8 with CR line breaks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One compiled language.
struct TUILangInfo {
  std::int32_t LangId;   // Windows primary language identifier
  const char* LangCode;  // two-letter code
  const char* LangName;  // the language's own name for itself
};

inline constexpr std::size_t kLanguageCount = 1;
inline constexpr std::size_t kPageCount = 7;

// Index into every text array below; the build carries French only, so it stays 0.
extern std::uint8_t CurrentLanguage;

extern const TUILangInfo UILanguages[kLanguageCount];

using TLanguageTexts = const char* const[kLanguageCount];

extern TLanguageTexts ProductName;
extern TLanguageTexts WelcomeFmt;
extern TLanguageTexts LicenceAcceptCaption;
extern TLanguageTexts PortableCaption;
extern TLanguageTexts StartText;
extern TLanguageTexts AllUsersCaption;
extern TLanguageTexts DesktopShortcutCaption;
extern TLanguageTexts FinishFmt;
extern TLanguageTexts LaunchCaption;
extern TLanguageTexts ProductDescription;
extern TLanguageTexts ProductTitle;
extern TLanguageTexts SetupTitle;
extern const char* const PageTitles[kLanguageCount][kPageCount];
extern TLanguageTexts MsgLicenceNotAccepted;
extern TLanguageTexts MsgCloseRunning;
extern TLanguageTexts MsgConfirmCancel;
extern TLanguageTexts PortableHelpUrl;
extern TLanguageTexts MsgPortableNotHere;
extern TLanguageTexts MsgCannotCreateFile;
extern TLanguageTexts MsgPayloadDamaged;
extern TLanguageTexts MsgAllUsersNotPossible;
// The destination page's line when only an installation for the current user is possible, and
// its button that starts the setup again with administrator rights; the line when a run that
// could install for all users updates the current user's own installation.
extern TLanguageTexts CurrentUserOnlyText;
extern TLanguageTexts OwnInstallationUpdateText;
extern TLanguageTexts AllUsersRestartCaption;
extern TLanguageTexts MsgDestinationNotWritable;
extern TLanguageTexts BackCaption;
extern TLanguageTexts NextCaption;
extern TLanguageTexts FinishCaption;
extern TLanguageTexts CancelCaption;
extern TLanguageTexts BrowseCaption;

// The build suffix shown after the version number; empty in this build.
extern TLanguageTexts BetaSuffix;

// The longest text FormatText produces, in bytes; whatever would follow is dropped.
inline constexpr std::size_t kFormatTextLimit = 4097;

// Copies `format`, putting the next argument in place of each "%s", byte for byte. A "%s" with
// no argument left stays empty. The result is cut at kFormatTextLimit bytes.
std::string FormatText(std::string_view format, const std::vector<std::string_view>& arguments);
