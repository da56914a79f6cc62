// The wizard's page sequence without a window: pages, buttons, refusals, questions, the silent run.
#include "app/main_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/setup_state.h"
#include "base/errors.h"
#include "base/utf_text.h"
#include "install/install_log.h"
#include "system/path_helpers.h"
#include "system/running_program.h"
#include "system/shell_open.h"
#include "system/user_launch.h"
#include "tests/support/test_catalogue.h"
#include "tests/support/test_folder.h"
#include "texts/message_box.h"
#include "texts/ui_texts.h"
#include "toolkit/application.h"
#include "toolkit/form_loader.h"

namespace {

constexpr TDateTime kStamp = 45988.5;  // 2025-11-28 12:00:00

std::string MainFormDescription() {
  std::string text;
  EXPECT_TRUE(ReadWholeFileForTest(Utf8ToWide(TEST_MAIN_FORM), text)) << TEST_MAIN_FORM;
  return text;
}

struct TQuestion {
  std::string text;
  TMessageKind kind;
  TMessageButtons buttons;
};

// A program or a page the wizard asked to open, and which way it went.
struct TOpened {
  std::string way;  // "desktop": asked of the desktop's shell; "direct": ShellOpen
  std::wstring file;
  int show;
  bool operator==(const TOpened&) const = default;
};

void PrintTo(const TOpened& opened, std::ostream* out) {
  *out << opened.way << " " << WideToUtf8(opened.file) << " shown " << opened.show;
}

// A top-level window carrying the running word processor's property, as cwp.exe does.
class TRunningWordProcessor {
 public:
  TRunningWordProcessor() {
    window_ = CreateWindowExW(0, L"STATIC", L"Traitement de texte Corvelle", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
    SetPropW(window_, L"1.x Brisk Loom", reinterpret_cast<HANDLE>(1));
  }
  ~TRunningWordProcessor() {
    RemovePropW(window_, L"1.x Brisk Loom");
    DestroyWindow(window_);
  }
  bool Made() const { return window_ != nullptr; }

 private:
  HWND window_;
};

// The wizard's run state as at start-up.
void ResetWizardState() {
  RunOutcome = {};
  Silent = false;
  DestDir.clear();
  PortableChosen = false;
  Scope = TInstallScope::kAllUsers;
}

class WizardTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetWizardState();
    ClearControlKinds();
    RegisterStandardControlKinds();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    RemoveTree(L"C:\\ProgramData\\Corvelle");
    std::wstring programFiles = GetSpecialFolder(kCsidlProgramFiles);
    IncludeBackslash(programFiles);
    RemoveTree(programFiles + L"Corvelle");
    folder_ = FreshTestFolder();
    catalogue_ = MakeCatalogue({
        {"cwp.exe", kStamp, "MZ programme"},
        {"Licence.txt", kStamp,
         "Contrat de licence\r\nArticle 1 : \xC3\xA9"
         "tendue"},
        {"Mod\xC3\xA8les de document\\Divers\\Conte.rtf", kStamp, "{\\rtf1 Il \\'e9tait une fois}"},
        {"Collections d'inserts\\Images\\Puces\\Puce 01.png", kStamp, "\x89PNG"},
    });
    AttachedFiles = catalogue_.get();
    SetMessageAnswerer([this](std::string_view text, TMessageKind kind, TMessageButtons buttons) {
      questions_.push_back({std::string(text), kind, buttons});
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return kResultOK;
      }
      const TMessageResult answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
    SetShellOpener([this](const std::wstring& file, int show) { opened_.push_back({"direct", file, show}); });
    // The desktop's shell takes the request when desktopAvailable_ says it is there.
    SetDesktopOpener([this](const std::wstring& file, int show) {
      opened_.push_back({"desktop", file, show});
      return desktopAvailable_;
    });
  }

  void TearDown() override {
    delete MainForm;
    MainForm = nullptr;
    AttachedFiles = nullptr;
    SetMessageAnswerer(nullptr);
    SetShellOpener(nullptr);
    SetDesktopOpener(nullptr);
    SetAdministratorRestarter(nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    ResetWizardState();
  }

  // The wizard as the program makes it, with the destination box set to this test's folder.
  TMainForm& Wizard(const std::wstring& destination = {}) {
    MainForm = new TMainForm(elevation_, findings_, switches_, description_);
    MainForm->DstEdt->SetText(destination.empty() ? folder_ + L"Corvelle" : destination);
    return *MainForm;
  }

  void Next() { MainForm->NBtn->Click(); }
  void Back() { MainForm->BBtn->Click(); }

  std::string description_ = MainFormDescription();
  std::wstring folder_;
  std::unique_ptr<TAttachedFiles> catalogue_;
  std::vector<TQuestion> questions_;
  std::deque<TMessageResult> answers_;
  // As under Wine, and as most users start a setup: with administrator rights, the desktop there.
  TElevation elevation_ = TElevation::kElevated;
  bool desktopAvailable_ = true;
  std::vector<TOpened> opened_;
  TScopeFindings findings_;
  TSetupSwitches switches_;
};

std::wstring Title(std::uint8_t page) { return Utf8ToWide(PageTitles[0][page]); }

TEST_F(WizardTest, OpensOnTheWelcomePageWithEveryText) {
  TMainForm& wizard = Wizard();
  EXPECT_FALSE(wizard.UpdateMode);
  EXPECT_EQ(MainForm->CurrentPage, 0);
  EXPECT_EQ(wizard.Caption(), Utf8ToWide(SetupTitle[0]));
  EXPECT_EQ(wizard.TopLbl->Caption(), Title(0));
  EXPECT_EQ(wizard.WelLbl->Caption(),
            L"Ce programme va installer Traitement de texte Corvelle (Version Light) (version 5.0.0.12) sur votre "
            L"ordinateur.");
  EXPECT_EQ(wizard.LicBx->Caption(), Utf8ToWide(LicenceAcceptCaption[0]));
  EXPECT_EQ(wizard.BBtn->Caption(), L"< &Retour");
  EXPECT_EQ(wizard.CBtn->Caption(), L"Annuler");
  EXPECT_EQ(wizard.PortIBtn->Caption(), L"  ?  ");
  EXPECT_TRUE(wizard.Inst2AllBx->Checked());
  EXPECT_TRUE(wizard.DskBx->Checked());
  EXPECT_TRUE(wizard.FinBx->Checked());
  EXPECT_TRUE(wizard.LicBx->Checked());
  EXPECT_FALSE(wizard.PortBx->Checked());
  EXPECT_FALSE(wizard.LngBx->Visible());
  // The help button follows the portable box's text.
  EXPECT_GT(wizard.PortBx->Width(), wizard.PortBx->Height());
  EXPECT_EQ(wizard.PortIBtn->Left(), wizard.PortBx->Left() + wizard.PortBx->Width());
  // Every page lies where the welcome page does; only the welcome page shows.
  for (std::size_t i = 0; i < MainForm->PagePanels.size(); ++i) {
    EXPECT_EQ(MainForm->PagePanels[i]->Left(), wizard.WPan->Left());
    EXPECT_EQ(MainForm->PagePanels[i]->Height(), wizard.WPan->Height());
    EXPECT_EQ(MainForm->PagePanels[i]->Visible(), i == 0) << i;
  }
  EXPECT_EQ(MainForm->PagePanels[6], wizard.IPan);
}

TEST_F(WizardTest, DefaultDestinationIsTheProgramFilesFolder) {
  Wizard();
  std::wstring expected = GetSpecialFolder(kCsidlProgramFiles);
  ASSERT_FALSE(expected.empty());
  IncludeBackslash(expected);
  EXPECT_EQ(DestDir, expected + L"Corvelle");
}

struct TPageLook {
  std::uint8_t page;
  bool backVisible, backEnabled, nextEnabled, cancelEnabled;
  const char* nextCaption;
};

TEST_F(WizardTest, EveryPageShowsItsButtonsAndTitle) {
  Wizard();
  const TPageLook pages[] = {
      {1, true, true, true, true, "&Suite >"},
      {2, true, true, true, true, "&Suite >"},
      {3, true, true, true, true, "&Suite >"},
      {5, true, false, true, false, "&Terminer"},  // page 4 passes by itself
  };
  for (const TPageLook& look : pages) {
    Next();
    SCOPED_TRACE(int{look.page});
    EXPECT_EQ(MainForm->CurrentPage, look.page);
    EXPECT_EQ(MainForm->TopLbl->Caption(), Title(look.page));
    EXPECT_EQ(MainForm->BBtn->Visible(), look.backVisible);
    EXPECT_EQ(MainForm->BBtn->Enabled(), look.backEnabled);
    EXPECT_EQ(MainForm->NBtn->Enabled(), look.nextEnabled);
    EXPECT_EQ(MainForm->CBtn->Enabled(), look.cancelEnabled);
    EXPECT_EQ(MainForm->NBtn->Caption(), Utf8ToWide(look.nextCaption));
    for (std::size_t i = 0; i + 1 < MainForm->PagePanels.size(); ++i)
      EXPECT_EQ(MainForm->PagePanels[i]->Visible(), i == look.page) << i;
  }
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(MainForm->InstallStarted);
  EXPECT_EQ(RunOutcome.Code(), kExitFinished);
}

TEST_F(WizardTest, TheLicenceIsShownOnceReadOnly) {
  TMainForm& wizard = Wizard();
  Next();
  EXPECT_TRUE(wizard.LicMemo->ReadOnly());
  EXPECT_EQ(wizard.LicMemo->Text(), L"Contrat de licence\r\nArticle 1 : \u00E9tendue");
  EXPECT_TRUE(MainForm->LicenceShown);
  wizard.LicMemo->SetText(L"changed");
  Back();
  Next();
  EXPECT_EQ(wizard.LicMemo->Text(), L"changed");  // not searched again
}

TEST_F(WizardTest, AnUntickedLicenceIsRefusedAndBackFromThreeChecksItAgain) {
  TMainForm& wizard = Wizard();
  Next();
  wizard.LicBx->SetChecked(false);
  answers_ = {kResultOK};
  Next();
  EXPECT_EQ(MainForm->CurrentPage, 1);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].text, MsgLicenceNotAccepted[0]);
  EXPECT_EQ(questions_[0].kind, mkInformation);
  EXPECT_EQ(questions_[0].buttons, TMessageButtons{mbOK});
  wizard.LicBx->SetChecked(true);
  Next();
  Next();
  EXPECT_EQ(MainForm->CurrentPage, 3);
  Back();
  EXPECT_EQ(MainForm->CurrentPage, 2);
  EXPECT_EQ(questions_.size(), 1u);
}

TEST_F(WizardTest, AnUpdateSkipsTheLicencePageBothWays) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  TMainForm& wizard = Wizard();
  EXPECT_TRUE(wizard.UpdateMode);
  Next();
  EXPECT_EQ(MainForm->CurrentPage, 2);
  Back();
  EXPECT_EQ(MainForm->CurrentPage, 0);
  EXPECT_FALSE(MainForm->LicenceShown);
  EXPECT_TRUE(wizard.LicMemo->Text().empty());
}

// The run's portable choice, which the installation is given, follows the box: every change of
// the box, by the program, by a click or by a destination holding a portable copy, reaches it.
TEST_F(WizardTest, ThePortableBoxIsTheRunsPortableChoice) {
  TMainForm& wizard = Wizard();
  EXPECT_FALSE(IsPortable());
  wizard.PortBx->SetChecked(true);
  EXPECT_TRUE(IsPortable());
  wizard.PortBx->Click();
  EXPECT_FALSE(IsPortable());

  const std::wstring copy = folder_ + L"Copie portable";
  ASSERT_TRUE(CreateDirectoryW(copy.c_str(), nullptr));
  WriteFileForTest(copy + L"\\Corvelle.ini", "");
  wizard.DstEdt->SetText(copy);
  wizard.NormaliseDestination();
  EXPECT_TRUE(IsPortable());
  EXPECT_FALSE(wizard.PortBx->Enabled());
}

TEST_F(WizardTest, ThePortableBoxHidesTheShortcutChoices) {
  TMainForm& wizard = Wizard();
  Next();
  Next();
  wizard.PortBx->SetChecked(true);
  Next();
  EXPECT_EQ(MainForm->CurrentPage, 3);
  EXPECT_FALSE(wizard.Inst2AllBx->Visible());
  EXPECT_FALSE(wizard.DskBx->Visible());
  Back();
  wizard.PortBx->SetChecked(false);
  Next();
  EXPECT_TRUE(wizard.Inst2AllBx->Visible());
  EXPECT_TRUE(wizard.DskBx->Visible());
  EXPECT_EQ(DestDir, folder_ + L"Corvelle");
}

TEST_F(WizardTest, APortableCopyUnderProgramFilesIsRefused) {
  const std::wstring programFiles = GetSpecialFolder(kCsidlProgramFiles);
  ASSERT_FALSE(programFiles.empty());
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "interactive");
    delete MainForm;
    MainForm = nullptr;
    questions_.clear();
    RunOutcome = {};
    Silent = false;
    TMainForm& wizard = Wizard(programFiles + L" (x86)\\Corvelle");
    Next();
    Next();
    wizard.PortBx->SetChecked(true);
    answers_ = {kResultOK};
    Silent = silent;
    wizard.GoToPage(kReadyPage);
    EXPECT_EQ(MainForm->CurrentPage, 2);
    EXPECT_FALSE(MainForm->InstallStarted);
    if (silent) {
      // Nobody could read the message: no box, and the run does not end as a success.
      EXPECT_TRUE(questions_.empty());
      EXPECT_EQ(RunOutcome.Code(), kExitFileNotWritten);
    } else {
      ASSERT_EQ(questions_.size(), 1u);
      EXPECT_EQ(questions_[0].text, MsgPortableNotHere[0]);
      EXPECT_EQ(RunOutcome.Code(), kExitFinished);
    }
    answers_.clear();
  }
}

TEST_F(WizardTest, ARunningWordProcessorIsRefused) {
  const TRunningWordProcessor running;
  ASSERT_TRUE(running.Made());
  ASSERT_TRUE(IsWordProcessorRunning());
  TMainForm& wizard = Wizard();
  Next();
  Next();
  Next();
  answers_ = {kResultOK};
  Next();
  EXPECT_EQ(MainForm->CurrentPage, 3);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].text, MsgCloseRunning[0]);
  EXPECT_FALSE(MainForm->InstallStarted);
  EXPECT_EQ(RunOutcome.Code(), kExitFinished);

  Silent = true;
  wizard.GoToPage(kInstallingPage);
  EXPECT_EQ(MainForm->CurrentPage, 3);
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(RunOutcome.Code(), kExitWordProcessorRunning);
}

TEST_F(WizardTest, CancelAsksAndNoKeepsThePage) {
  TMainForm& wizard = Wizard();
  Next();
  answers_ = {kResultNo, kResultYes};
  wizard.CBtn->Click();
  EXPECT_FALSE(wizard.Closed());
  EXPECT_EQ(MainForm->CurrentPage, 1);
  EXPECT_FALSE(wizard.ClosingAllowed);
  wizard.CBtn->Click();
  EXPECT_TRUE(wizard.Closed());
  EXPECT_EQ(wizard.ModalResult(), IDCANCEL);
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_EQ(questions_[0].text, MsgConfirmCancel[0]);
  EXPECT_EQ(questions_[0].kind, mkQuestion);
  EXPECT_EQ(questions_[0].buttons, (TMessageButtons{mbYes, mbNo}));
  EXPECT_FALSE(MainForm->InstallStarted);
}

TEST_F(WizardTest, ClosingFromTheFinishedPageAsksToo) {
  TMainForm& wizard = Wizard();
  for (int i = 0; i < 4; ++i) Next();
  ASSERT_EQ(MainForm->CurrentPage, 5);
  answers_ = {kResultYes};
  wizard.Close(IDCANCEL);
  EXPECT_TRUE(wizard.Closed());
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_TRUE(opened_.empty());  // no launch
}

// The history of the public files cannot be written when Finish is pressed: the error goes to
// the window's error report, the wizard stays on the finished page, and the run would end with
// exit code 2; Finish pressed again once the way is clear closes it with 0.
TEST_F(WizardTest, AnUpdateLogThatCannotBeWrittenKeepsTheFinishedPage) {
  TMainForm& wizard = Wizard();
  wizard.FinBx->SetChecked(false);
  for (int i = 0; i < 4; ++i) Next();
  ASSERT_EQ(MainForm->CurrentPage, kFinishedPage);
  const std::wstring updateLog = L"C:\\ProgramData\\Corvelle\\Update.log";
  ASSERT_TRUE(CreateDirectoryW(updateLog.c_str(), nullptr));  // a folder in the way of the file
  EXPECT_THROW(Next(), EIoError);
  EXPECT_FALSE(wizard.Closed());
  EXPECT_EQ(MainForm->CurrentPage, kFinishedPage);
  EXPECT_EQ(RunOutcome.Code(), kExitFileNotWritten);

  ASSERT_TRUE(RemoveDirectoryW(updateLog.c_str()));
  Next();
  EXPECT_TRUE(wizard.Closed());
  EXPECT_EQ(RunOutcome.Code(), kExitFinished);
}

// The word processor started from the finished page never gets the setup's administrator rights
// when the desktop's shell can start it: elevated, the desktop's shell is asked first, and the
// direct start follows only when it did not take the request.
TEST_F(WizardTest, FinishLaunchesTheWordProcessorWithTheUsersRightsWhenTicked) {
  struct TCase {
    const char* name;
    bool ticked;
    bool silent;
    TElevation elevation;
    bool desktopAvailable;
    std::vector<std::string> ways;  // in the order they were asked
  };
  const TCase cases[] = {
      {"elevated, the desktop's shell starts it", true, false, TElevation::kElevated, true, {"desktop"}},
      {"elevated, no desktop shell: started directly",
       true,
       false,
       TElevation::kElevated,
       false,
       {"desktop", "direct"}},
      {"not elevated: started directly", true, false, TElevation::kNotElevated, true, {"direct"}},
      {"not elevated, no desktop shell either", true, false, TElevation::kNotElevated, false, {"direct"}},
      {"the box unticked", false, false, TElevation::kElevated, true, {}},
      {"a silent run launches nothing", true, true, TElevation::kElevated, true, {}},
      {"a silent run launches nothing, not elevated", true, true, TElevation::kNotElevated, true, {}},
  };
  int number = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    delete MainForm;
    MainForm = nullptr;
    ResetWizardState();
    opened_.clear();
    Silent = c.silent;
    elevation_ = c.elevation;
    desktopAvailable_ = c.desktopAvailable;
    // Each case installs into a folder of its own.
    const std::wstring destination = folder_ + L"Corvelle" + std::to_wstring(++number);
    TMainForm& wizard = Wizard(destination);
    wizard.FinBx->SetChecked(c.ticked);
    for (int i = 0; i < 5 && !wizard.Closed(); ++i) Next();
    EXPECT_TRUE(wizard.Closed());
    EXPECT_EQ(wizard.ModalResult(), IDOK);
    EXPECT_EQ(RunOutcome.Code(), kExitFinished);
    std::vector<TOpened> expected;
    for (const std::string& way : c.ways) expected.push_back({way, destination + L"\\cwp.exe", SW_SHOW});
    EXPECT_EQ(opened_, expected);
  }
}

TEST_F(WizardTest, AbortStopsTheInstallationAndClosesTheWindow) {
  TMainForm& wizard = Wizard();
  // A folder stands where the licence text goes: the second file cannot be written.
  CreateDirectoryW((folder_ + L"Corvelle").c_str(), nullptr);
  CreateDirectoryW((folder_ + L"Corvelle\\Licence.txt").c_str(), nullptr);
  answers_ = {kResultRetry, kResultAbort};
  for (int i = 0; i < 4; ++i) Next();
  EXPECT_TRUE(wizard.Closed());
  EXPECT_EQ(wizard.ModalResult(), IDCANCEL);
  EXPECT_EQ(RunOutcome.Code(), kExitFileNotWritten);
  EXPECT_TRUE(MainForm->InstallStarted);
  EXPECT_EQ(questions_.size(), 2u);
  std::string bytes;
  EXPECT_TRUE(ReadWholeFileForTest(folder_ + L"Corvelle\\cwp.exe", bytes));
  EXPECT_FALSE(
      ReadWholeFileForTest(L"C:\\ProgramData\\Corvelle\\Public\\Mod\u00E8les de document\\Divers\\Conte.rtf", bytes));
}

TEST_F(WizardTest, IgnoreGoesOnToTheFinishedPage) {
  Wizard();
  CreateDirectoryW((folder_ + L"Corvelle").c_str(), nullptr);
  CreateDirectoryW((folder_ + L"Corvelle\\Licence.txt").c_str(), nullptr);
  answers_ = {kResultIgnore};
  for (int i = 0; i < 4; ++i) Next();
  EXPECT_EQ(MainForm->CurrentPage, 5);
  EXPECT_EQ(RunOutcome.Code(), kExitFinished);
}

TEST_F(WizardTest, ASilentRunIsOnePressOfNext) {
  Silent = true;
  TMainForm& wizard = Wizard();
  EXPECT_EQ(MainForm->CurrentPage, 0);
  Next();
  EXPECT_TRUE(wizard.Closed());
  EXPECT_EQ(wizard.ModalResult(), IDOK);
  EXPECT_EQ(RunOutcome.Code(), kExitFinished);
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(opened_.empty());  // a silent run launches nothing
  std::string bytes;
  ASSERT_TRUE(ReadWholeFileForTest(folder_ + L"Corvelle\\cwp.exe", bytes));
  EXPECT_EQ(bytes, "MZ programme");
  EXPECT_TRUE(ReadWholeFileForTest(L"C:\\ProgramData\\Corvelle\\Update.log", bytes));
  EXPECT_TRUE(ReadWholeFileForTest(L"C:\\ProgramData\\Corvelle\\cwp_common.dat", bytes));
  const TStringList& logLines = MainForm->Installation.Log.Lines;
  ASSERT_FALSE(logLines.Empty());
  EXPECT_EQ(logLines[logLines.Count() - 1].rfind("File Copy: ", 0), 0u);
  // Nothing was put on screen: no window, no progress controls, no taskbar entry.
  EXPECT_EQ(wizard.Handle(), nullptr);
  EXPECT_EQ(wizard.ProgressBar, nullptr);
  EXPECT_EQ(ApplicationOwnerWindow(), nullptr);
}

TEST_F(WizardTest, ThePortableHelpOpensTheHelpPage) {
  TMainForm& wizard = Wizard();
  wizard.PortIBtn->Click();
  EXPECT_EQ(opened_, std::vector<TOpened>({{"direct", Utf8ToWide(PortableHelpUrl[0]), SW_SHOWNORMAL}}));
}

// ---- Without the rights to install for all users ----

// The wizard of a run that may install for the current user alone, as a standard user starts it.
class CurrentUserWizardTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    findings_.AllUsersPossible = false;
    elevation_ = TElevation::kNotElevated;
    Scope = TInstallScope::kCurrentUser;
    // The restart asked of the shell: its parameters, answered by restartError_.
    SetAdministratorRestarter([this](const std::wstring& parameters) {
      restarts_.push_back(parameters);
      return restartError_;
    });
  }

  TMainForm& DestinationPage(const std::wstring& destination = {}) {
    TMainForm& wizard = Wizard(destination);
    Next();
    Next();
    EXPECT_EQ(MainForm->CurrentPage, kDestinationPage);
    return wizard;
  }

  std::vector<std::wstring> restarts_;
  DWORD restartError_ = 0;
};

TEST_F(CurrentUserWizardTest, TheDestinationPageSaysSoAndOffersTheRestart) {
  TMainForm& wizard = DestinationPage();
  EXPECT_TRUE(wizard.ScopeLbl->Visible());
  EXPECT_EQ(wizard.ScopeLbl->Caption(), Utf8ToWide(CurrentUserOnlyText[0]));
  EXPECT_TRUE(wizard.ElevBtn->Visible());
  EXPECT_TRUE(wizard.ElevBtn->Enabled());
  EXPECT_TRUE(wizard.ElevBtn->Shield());
  EXPECT_EQ(wizard.ElevBtn->Caption(), L"Installer pour &tous les utilisateurs");
  // The shortcuts can only be the user's own.
  EXPECT_FALSE(wizard.Inst2AllBx->Checked());
  EXPECT_FALSE(wizard.Inst2AllBx->Enabled());
  // A portable copy needs no administrator rights: no restart while it is chosen.
  wizard.PortBx->Click();
  EXPECT_FALSE(wizard.ElevBtn->Enabled());
  wizard.PortBx->Click();
  EXPECT_TRUE(wizard.ElevBtn->Enabled());

  // With the rights, as before: neither the line nor the button.
  delete MainForm;
  MainForm = nullptr;
  findings_.AllUsersPossible = true;
  Scope = TInstallScope::kAllUsers;
  TMainForm& withRights = DestinationPage();
  EXPECT_FALSE(withRights.ScopeLbl->Visible());
  EXPECT_FALSE(withRights.ElevBtn->Visible());
  EXPECT_TRUE(restarts_.empty());
}

TEST_F(CurrentUserWizardTest, TheRestartHandsOnTheChosenFolderAndTheLogAndEndsThisRun) {
  std::wstring ownPrograms = GetSpecialFolder(kCsidlLocalAppData);
  IncludeBackslash(ownPrograms);
  const struct {
    const char* label;
    std::wstring destination;  // typed in the box
    std::optional<std::wstring> logFile;
    std::wstring parameters;
  } cases[] = {
      {"a folder of the person's choice", L"C:\\Mes outils\\Corvelle", std::nullopt,
       L"\"/DC:\\Mes outils\\Corvelle\" /ALLUSERS"},
      {"the folder the run offered, tidied", ownPrograms + L"Programs\\Corvelle\\", std::nullopt, L"/ALLUSERS"},
      {"the diagnostic log too", ownPrograms + L"programs\\corvelle", L"C:\\Mes journaux\\setup.log",
       L"/ALLUSERS \"/LOG=C:\\Mes journaux\\setup.log\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    delete MainForm;
    MainForm = nullptr;
    restarts_.clear();
    RunOutcome = {};
    switches_.LogFile = c.logFile;
    TMainForm& wizard = DestinationPage(c.destination);
    wizard.ElevBtn->Click();
    EXPECT_EQ(restarts_, std::vector<std::wstring>{c.parameters});
    // The new run goes on with the installation; this one ends without asking and installs nothing.
    EXPECT_TRUE(wizard.Closed());
    EXPECT_EQ(wizard.ModalResult(), IDOK);
    EXPECT_FALSE(wizard.InstallStarted);
    EXPECT_EQ(RunOutcome.Code(), kExitFinished);
    EXPECT_TRUE(questions_.empty());
  }
}

TEST_F(CurrentUserWizardTest, ARefusedPromptLeavesTheWizardAsItWas) {
  restartError_ = ERROR_CANCELLED;
  TMainForm& wizard = DestinationPage(L"C:\\Mes outils\\Corvelle");
  wizard.ElevBtn->Click();
  EXPECT_EQ(restarts_.size(), 1u);
  EXPECT_FALSE(wizard.Closed());
  EXPECT_FALSE(wizard.ClosingAllowed);
  EXPECT_EQ(MainForm->CurrentPage, kDestinationPage);
  EXPECT_EQ(wizard.DstEdt->Text(), L"C:\\Mes outils\\Corvelle");
  EXPECT_TRUE(questions_.empty());
  // And the installation for the current user goes on from there.
  Next();
  EXPECT_EQ(MainForm->CurrentPage, kReadyPage);
}

// A destination the setup cannot write is refused on leaving the destination page, with the
// folder named, and not on its first file; a silent run is left to meet it there.
TEST_F(WizardTest, ADestinationThatCannotBeWrittenIsRefusedOnLeavingItsPage) {
  const std::wstring aFile = folder_ + L"notes.txt";
  WriteFileForTest(aFile, "notes");
  const struct {
    const char* label;
    std::wstring destination;
  } cases[] = {
      {"below a file", aFile + L"\\Corvelle"},
      {"on a drive that does not exist", L"Q:\\Corvelle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    delete MainForm;
    MainForm = nullptr;
    questions_.clear();
    Wizard(c.destination);
    Next();
    Next();
    answers_ = {kResultOK};
    Next();
    EXPECT_EQ(MainForm->CurrentPage, kDestinationPage);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text,
              "Le programme d'installation ne peut pas \xC3\xA9"
              "crire dans le dossier \"" +
                  WideToUtf8(c.destination) + "\".\r\rVeuillez choisir un autre dossier.");
    EXPECT_EQ(questions_[0].kind, mkInformation);
    EXPECT_FALSE(MainForm->InstallStarted);
  }
  // A folder that does not exist yet is fine where its parent can be written; nothing is left
  // behind by the check.
  delete MainForm;
  MainForm = nullptr;
  questions_.clear();
  Wizard(folder_ + L"Nouveau\\Corvelle");
  Next();
  Next();
  Next();
  EXPECT_EQ(MainForm->CurrentPage, kReadyPage);
  EXPECT_TRUE(questions_.empty());
  EXPECT_FALSE(DirExists(folder_ + L"Nouveau"));
  std::vector<std::wstring> left;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder_ + L"*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (found.cFileName[0] != L'.') left.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_EQ(left, std::vector<std::wstring>{L"notes.txt"});
}

// ---- Updates across the two kinds ----

// The remembered destination, as an earlier installation leaves it in the settings.
void RememberDestination(const std::wstring& folder) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, L"MAINDIR", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// A run with the rights for all users that finds only the user's own installation updates it
// there and says so; a run of one kind never offers the folder of the other kind's installation.
TEST_F(WizardTest, EachKindUpdatesItsOwnInstallation) {
  const std::wstring own = folder_ + L"Programmes\\Corvelle";
  const std::wstring machine = folder_ + L"Machine\\Corvelle";
  ForceDirs(own);
  ForceDirs(machine);
  std::wstring ownPrograms = GetSpecialFolder(kCsidlLocalAppData);
  IncludeBackslash(ownPrograms);
  const struct {
    const char* label;
    TScopeFindings found;
    TInstallScope scope;
    std::wstring remembered;
    std::wstring offered;
    bool saysUpdateOfOwn;
  } cases[] = {
      {"the user's own, with the rights", {true, own, L""}, TInstallScope::kCurrentUser, own, own, true},
      {"both, with the rights, the user's own remembered",
       {true, own, machine},
       TInstallScope::kAllUsers,
       own,
       machine,
       false},
      {"both, without the rights, the machine's remembered",
       {false, own, machine},
       TInstallScope::kCurrentUser,
       machine,
       own,
       false},
      {"only the machine's, without the rights",
       {false, L"", machine},
       TInstallScope::kCurrentUser,
       machine,
       ownPrograms + L"Programs\\Corvelle",
       false},
      {"only the machine's, with the rights", {true, L"", machine}, TInstallScope::kAllUsers, machine, machine, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    delete MainForm;
    MainForm = nullptr;
    RememberDestination(c.remembered);
    findings_ = c.found;
    Scope = c.scope;
    MainForm = new TMainForm(elevation_, findings_, switches_, description_);
    EXPECT_EQ(MainForm->DstEdt->Text(), c.offered);
    EXPECT_EQ(MainForm->ScopeLbl->Visible(), !c.found.AllUsersPossible || c.saysUpdateOfOwn);
    EXPECT_EQ(MainForm->ScopeLbl->Caption(),
              Utf8ToWide(c.saysUpdateOfOwn ? OwnInstallationUpdateText[0] : CurrentUserOnlyText[0]));
    EXPECT_EQ(MainForm->ElevBtn->Visible(), !c.found.AllUsersPossible);
  }
}

}  // namespace
