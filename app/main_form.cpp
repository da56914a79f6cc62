// The wizard window: its controls, its texts and the page sequence that drives the installation.
#include "app/main_form.h"

#include <windows.h>

#include <cassert>
#include <map>

#include "app/command_line.h"
#include "base/diagnostic_log.h"
#include "base/resource_stream.h"
#include "base/utf_text.h"
#include "install/installation_steps.h"
#include "payload/attached_files.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "system/running_program.h"
#include "system/shell_open.h"
#include "system/user_launch.h"
#include "system/write_check.h"
#include "texts/message_box.h"
#include "texts/ui_texts.h"
#include "toolkit/application.h"
#include "toolkit/form_loader.h"
#include "toolkit/progress_bar.h"
#include "toolkit/text_measure.h"

TMainForm* MainForm = nullptr;

namespace {

constexpr TColor kWhite = RgbColor(255, 255, 255);
constexpr TColor kNavy = RgbColor(0, 0, 128);
// The height of the digit zero in the window font for which the description's figures are.
constexpr int kDesignDigitHeight = 13;

// The window description stored in the program.
std::string_view OwnDescription() {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(self, L"TMAINFORM", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (resource == nullptr) return {};
  HGLOBAL loaded = LoadResource(self, resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes), SizeofResource(self, resource)};
}

std::wstring Text(const TLanguageTexts& texts) { return Utf8ToWide(texts[CurrentLanguage]); }

// Starts the installed word processor, never with the setup's administrator rights when the
// desktop's shell can start it instead, and names the way in the diagnostic log.
void LaunchWordProcessor(const std::wstring& program, TElevation elevation) {
  const TLaunchRoute route = LaunchWithUserRights(program, SW_SHOW, elevation);
  if (route == TLaunchRoute::kDesktopShell) {
    DiagnosticLine("Word processor launched through the desktop's shell, with the rights of the user logged on");
  } else if (elevation == TElevation::kElevated) {
    DiagnosticLine("Word processor launched directly, with administrator rights: the desktop's shell did not take it");
  } else {
    DiagnosticLine("Word processor launched directly");
  }
}

}  // namespace

TMainForm::TMainForm(TElevation elevation, const TScopeFindings& findings, const TSetupSwitches& switches,
                     std::string_view description)
    : TForm("MainForm"),
      Elevation(elevation),
      Findings(findings),
      UpdatesOwnInstallation(::UpdatesOwnInstallation(switches.Scope, findings)),
      LogFile(switches.LogFile) {
  // 1. The window from its description, with its handlers bound by name.
  const std::map<std::string, TNotifyEvent, std::less<>> handlers = {
      {"BNClk", [this](TControl* sender) { BNClk(sender); }},
      {"CClk", [this](TControl* sender) { CClk(sender); }},
      {"BwsClk", [this](TControl* sender) { BwsClk(sender); }},
      {"PortIClk", [this](TControl* sender) { PortIClk(sender); }},
      {"ElevClk", [this](TControl* sender) { ElevClk(sender); }},
  };
  LoadForm(*this, description.empty() ? OwnDescription() : description, handlers);
  OnCloseQuery = [this](TControl* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
  FindControls();
  // An interactive installation shows its progress on the installing page.
  if (!Silent) AddProgressControls();
  // The figures follow the window font: scaled by the height of its digit zero over 13. A silent
  // run never shows the window and measures nothing: the first text measured makes Windows load
  // its fonts, which takes longer than writing many of the files.
  if (!Silent) ScaleBy(Application().DigitHeight(), kDesignDigitHeight);
  SetIcon(Application().Icon());
  // The run's portable choice, handed to the installation, follows the box. A portable copy
  // is nobody's installation: it needs no administrator rights, so the restart for all users
  // waits while the box is ticked.
  PortBx->OnChange = [this](TControl*) {
    PortableChosen = PortBx->Checked();
    ElevBtn->SetEnabled(!PortableChosen);
  };
  PortableChosen = PortBx->Checked();

  // 2. The layout work.
  LayOut();

  // 3. The choices of the last installation.
  const TStoredSettings stored = LoadSettings();
  UpdateMode = stored.Found;
  DskBx->SetChecked(stored.Choices.DesktopShortcut);
  // An installation for the current user alone makes that user's own shortcuts only.
  Inst2AllBx->SetChecked(Scope == TInstallScope::kAllUsers && stored.Choices.InstallForAllUsers);
  Inst2AllBx->SetEnabled(Scope == TInstallScope::kAllUsers);
  FinBx->SetChecked(stored.Choices.LaunchAtEnd);

  // 4. The texts.
  LngChg();

  // 5. The destination: remembered or default, then the command line's, tidied in the box.
  //    DestDir keeps the untidied text until the ready page is entered. The folder of the other
  //    kind's installation is not this run's to update: its own kind's is offered instead.
  const bool forCurrentUser = Scope == TInstallScope::kCurrentUser;
  const std::wstring& ownKind = forCurrentUser ? Findings.OwnInstallation : Findings.MachineInstallation;
  const std::wstring& otherKind = forCurrentUser ? Findings.MachineInstallation : Findings.OwnInstallation;
  std::wstring remembered = stored.Destination;
  if (!otherKind.empty() && SameText(ExcludeBackslash(remembered), ExcludeBackslash(otherKind))) remembered = ownKind;
  DestDir = DefaultDestination(remembered, Scope);
  if (!switches.Destination) OfferedDestination = NormaliseDestinationText(DestDir).Text;
  if (switches.Destination) DestDir = *switches.Destination;
  DstEdt->SetText(DestDir);
  NormaliseDestination();

  // 6. Without the rights to install for all users, the destination page says the installation
  //    is the current user's and offers to start again with administrator rights; with them, it
  //    says when the user's own installation is the one updated.
  ScopeLbl->SetVisible(!Findings.AllUsersPossible || UpdatesOwnInstallation);
  ElevBtn->SetVisible(!Findings.AllUsersPossible);
  ElevBtn->SetEnabled(!PortableChosen);

  // 7. An interactive run opens on the welcome page; a silent one shows no page.
  if (!Silent) GoToPage(kWelcomePage);
}

void TMainForm::FindControls() {
  TopPan = &Control<TPanel>("TopPan");
  TopLbl = &Control<TLabel>("TopLbl");
  LftPan = &Control<TPanel>("LftPan");
  LogoImg = &Control<TImage>("LogoImg");
  LftBvl = &Control<TBevel>("LftBvl");
  WPan = &Control<TPanel>("WPan");
  WelLbl = &Control<TLabel>("WelLbl");
  LngLbl = &Control<TLabel>("LngLbl");
  LngBx = &Control<TComboBox>("LngBx");
  LPan = &Control<TPanel>("LPan");
  LicMemo = &Control<TMemo>("LicMemo");
  LicBx = &Control<TCheckBox>("LicBx");
  DPan = &Control<TPanel>("DPan");
  DstEdt = &Control<TEdit>("DstEdt");
  BwsBtn = &Control<TButton>("BwsBtn");
  PortBx = &Control<TCheckBox>("PortBx");
  PortIBtn = &Control<TButton>("PortIBtn");
  ScopeLbl = &Control<TLabel>("ScopeLbl");
  ElevBtn = &Control<TButton>("ElevBtn");
  SPan = &Control<TPanel>("SPan");
  StartLbl = &Control<TLabel>("StartLbl");
  Inst2AllBx = &Control<TCheckBox>("Inst2AllBx");
  DskBx = &Control<TCheckBox>("DskBx");
  IPan = &Control<TPanel>("IPan");
  FPan = &Control<TPanel>("FPan");
  FinLbl = &Control<TLabel>("FinLbl");
  FinBx = &Control<TCheckBox>("FinBx");
  BtmBvlPan = &Control<TPanel>("BtmBvlPan");
  BtmBvl = &Control<TBevel>("BtmBvl");
  BtmPan = &Control<TPanel>("BtmPan");
  BBtn = &Control<TButton>("BBtn");
  NBtn = &Control<TButton>("NBtn");
  CBtn = &Control<TButton>("CBtn");
}

void TMainForm::LayOut() {
  // 1. The header: an etched frame, its own white background.
  TopPan->SetBevelOuter(bvLowered);
  TopPan->SetBevelInner(bvRaised);
  TopPan->SetBevelWidth(1);
  TopPan->SetParentBackground(false);
  TopPan->SetColor(kWhite);

  // 2. The page panels; the closing step reuses the installing page's panel, and every page
  //    takes the welcome page's place.
  PagePanels = {WPan, LPan, DPan, SPan, IPan, FPan, IPan};
  for (std::size_t i = PagePanels.size() - 1; i >= 1; --i) PagePanels[i]->SetBounds(WPan->Bounds());

  // 3. The logo.
  if (!Silent) LoadLogo();  // a silent run never shows the window

  // 4. The page title in navy bold; the language box is never shown.
  TopLbl->SetFontColor(kNavy);
  TopLbl->SetFontBold(true);
  LngBx->SetVisible(false);
}

void TMainForm::LoadLogo() {
  try {
    auto logo = std::make_unique<TPNGImage>();
    TResourceStream stream(L"LOGO", L"PNG");
    logo->LoadFromStream(stream);
    Logo = std::move(logo);
    // Resampled to fill the image, whose design size is the picture's: drawn unchanged unless
    // the window is scaled.
    LogoImg->SetPicture([this](HDC dc, const RECT& area, bool) {
      if (Logo) Logo->StretchDraw(dc, area);
    });
  } catch (const EIoError&) {
    // A logo that cannot be read leaves the strip empty; the window is whole without it.
    Logo.reset();
  }
}

void TMainForm::ReleaseLogo() {
  LogoImg->SetPicture(nullptr);
  Logo.reset();
}

void TMainForm::LngChg() {
  const std::wstring title = Text(SetupTitle);
  Application().SetTitle(title);
  SetCaption(title);
  TopLbl->SetCaption(Utf8ToWide(PageTitles[CurrentLanguage][kWelcomePage]));
  WelLbl->SetCaption(Utf8ToWide(
      FormatText(WelcomeFmt[CurrentLanguage], {ProductTitle[CurrentLanguage], BetaSuffix[CurrentLanguage]})));
  LicBx->SetCaption(Text(LicenceAcceptCaption));
  BwsBtn->SetCaption(Text(BrowseCaption));

  // The help button sits right after the portable box's text, whatever its length (measured
  // only for a window that will be shown).
  PortBx->SetCaption(Text(PortableCaption));
  if (!Silent) {
    PortBx->SetWidth(MessageFontTextWidth(PortBx->Caption()) + PortBx->Height());
    PortIBtn->SetLeft(PortBx->Left() + PortBx->Width());
  }

  ScopeLbl->SetCaption(Text(UpdatesOwnInstallation ? OwnInstallationUpdateText : CurrentUserOnlyText));
  ElevBtn->SetCaption(Text(AllUsersRestartCaption));
  if (!Silent) ElevBtn->SetWidth(MessageFontTextWidth(ElevBtn->Caption()) + 2 * ElevBtn->Height());

  StartLbl->SetCaption(Text(StartText));
  Inst2AllBx->SetCaption(Text(AllUsersCaption));
  DskBx->SetCaption(Text(DesktopShortcutCaption));
  FinLbl->SetCaption(
      Utf8ToWide(FormatText(FinishFmt[CurrentLanguage], {ProductTitle[CurrentLanguage], BetaSuffix[CurrentLanguage]})));
  FinBx->SetCaption(Text(LaunchCaption));
  BBtn->SetCaption(Text(BackCaption));
  NBtn->SetCaption(Text(NextCaption));
  CBtn->SetCaption(Text(CancelCaption));
}

void TMainForm::NormaliseDestination() {
  const TNormalisedDestination normalised = NormaliseDestinationText(DstEdt->Text());
  DstEdt->SetText(normalised.Text);
  if (normalised.HoldsPortableCopy) {
    // The folder holds a portable copy: it can only be updated as one.
    PortBx->SetChecked(true);
    PortBx->SetEnabled(false);
  } else {
    PortBx->SetEnabled(true);
  }
}

TSetupChoices TMainForm::Choices() const { return {Inst2AllBx->Checked(), DskBx->Checked(), FinBx->Checked()}; }

void TMainForm::GoToPage(TPage page) {
  assert(page < kPageCountWithClosing && "a page beyond the closing step");
  if (!EnterPage(page)) return;
  // The closing step ends the wizard inside its entry step; it is never shown.
  if (page == kClosingStep) return;
  ShowPage(page);
}

void TMainForm::ShowLicence() {
  LicMemo->SetReadOnly(true);
  // The last record of that name counts; the search runs once, found or not.
  const auto& files = AttachedFiles->Files;
  for (auto record = files.rbegin(); record != files.rend(); ++record) {
    if (!SameText(record->Name, L"Licence.txt")) continue;
    const std::string_view bytes(reinterpret_cast<const char*>(record->Data), static_cast<std::size_t>(record->Size));
    LicMemo->SetText(Utf8ToWide(bytes));
    break;
  }
  LicenceShown = true;
}

bool TMainForm::EnterPage(TPage page) {
  switch (page) {
    case kLicencePage:
      if (!LicenceShown) ShowLicence();
      return true;

    case kDestinationPage:
      if (LicBx->Checked()) return true;
      ShowMessageBox(MsgLicenceNotAccepted[CurrentLanguage], mkInformation, {mbOK});
      return false;

    case kReadyPage:
      NormaliseDestination();
      // A folder the setup may not write is refused here, while another can still be chosen,
      // and not on its first file. A silent run meets it on that file, as it always did.
      if (!Silent) {
        if (const DWORD error = DestinationWriteError(DstEdt->Text()); error != 0) {
          DiagnosticLine("Destination refused, the setup cannot write there: " + WideToUtf8(DstEdt->Text()) + ", " +
                         WindowsErrorText(error));
          ShowMessageBox(FormatText(MsgDestinationNotWritable[CurrentLanguage], {WideToUtf8(DstEdt->Text())}),
                         mkInformation, {mbOK});
          return false;
        }
      }
      if (IsPortable() && IsPortableDestinationRefused(DstEdt->Text())) {
        DiagnosticLine("Portable copy refused in the program-files folder: " + WideToUtf8(DstEdt->Text()));
        // A silent run has nobody to read the message and must not report success: it ends
        // with the exit code of an installation that could not write its files.
        if (Silent) {
          RunOutcome.Set(kExitFileNotWritten, "a portable copy was refused in the program-files folder");
        } else {
          ShowMessageBox(MsgPortableNotHere[CurrentLanguage], mkInformation, {mbOK});
        }
        return false;
      }
      DestDir = DstEdt->Text();
      Inst2AllBx->SetVisible(!IsPortable());
      DskBx->SetVisible(!IsPortable());
      return true;

    case kInstallingPage:
      if (!IsWordProcessorRunning()) return true;
      DiagnosticLine("The word processor is running: nothing is installed while it runs");
      if (Silent) {
        RunOutcome.Set(kExitWordProcessorRunning, "the word processor is running, nothing was installed");
      } else {
        ShowMessageBox(MsgCloseRunning[CurrentLanguage], mkInformation, {mbOK});
      }
      return false;

    case kFinishedPage:
      // Only an installation whose files went through reaches the finished page.
      FinishInstallation(Installation, {Inst2AllBx->Checked(), DskBx->Checked()});
      return true;

    case kClosingStep:
      // When Update.log cannot be written, the error reaches the standard error report and the
      // wizard stays on the finished page: a person who then closes the window ends with exit
      // code 2, one who presses Finish again and succeeds with 0.
      CloseInstallation(Installation, RunOutcome);
      if (!Silent && FinBx->Checked()) LaunchWordProcessor(DestPath("cwp.exe"), Elevation);
      ClosingAllowed = true;
      Close(IDOK);
      return true;

    case kWelcomePage:
    default:
      return true;
  }
}

void TMainForm::ShowPage(TPage page) {
  // 1. Buttons and title.
  BBtn->SetVisible(page != kWelcomePage);
  BBtn->SetEnabled(page < kInstallingPage);
  NBtn->SetEnabled(page != kInstallingPage);
  NBtn->SetCaption(Text(page == kFinishedPage ? FinishCaption : NextCaption));
  CBtn->SetEnabled(page != kFinishedPage);
  TopLbl->SetCaption(Utf8ToWide(PageTitles[CurrentLanguage][page]));
  CurrentPage = page;

  // 2. From the last panel down: the installing panel stands for the installing page and the
  //    closing step, and must end up shown for the installing page.
  for (int i = kPageCountWithClosing - 1; i >= 0; --i) PagePanels[i]->SetVisible(i == page);

  // 3. The page's focus control; without a window this does nothing.
  if (page == kLicencePage) LicMemo->SetFocus();
  if (page == kDestinationPage) DstEdt->SetFocus();
  if (page == kReadyPage) NBtn->SetFocus();

  // 4. The installing page installs; a silent run moves on by itself while all goes well.
  if (page == kInstallingPage) {
    Install();
  } else if (Silent && RunOutcome.Finished()) {
    NBtn->Click();
  }
}

void TMainForm::Install() {
  // 1. The installation begins with the run's values: its log, its data folders, its plan and
  //    stamp. From here on the end of the run saves its record.
  const TOnWriteFailure onFailure = Silent ? TOnWriteFailure::kStop : TOnWriteFailure::kAskUser;
  Installation = BeginInstallation(AttachedFiles->Files, {InstallKind(), Scope, DestDir, onFailure});
  InstallStarted = true;

  // 2. The files, in the plan's order, each named on the installing page as it is written; a
  //    file that stops the installation closes the wizard.
  if (!WriteInstallationFiles(Installation, RunOutcome,
                              [this](std::size_t index, std::size_t count, const TFileToInstall& item) {
                                ShowProgress(index, count, item);
                              })) {
    ClosingAllowed = true;
    Close(IDCANCEL);
    return;
  }
  GoToPage(kFinishedPage);
}

void TMainForm::AddProgressControls() {
  // Not in the window description, which gives the installing page no controls: a person
  // watching a long installation would otherwise see a window that seems frozen. The figures
  // are design figures like the description's, scaled with them.
  auto label = std::make_unique<TLabel>("ProgressLbl");
  label->SetAutoSize(false);
  label->SetBounds({12, 27, 345, 17});
  ProgressLbl = label.get();
  IPan->InsertChild(std::move(label));
  auto bar = std::make_unique<TProgressBar>("ProgressBar");
  bar->SetBounds({12, 50, 345, 17});
  ProgressBar = bar.get();
  IPan->InsertChild(std::move(bar));
}

void TMainForm::ShowProgress(std::size_t index, std::size_t count, const TFileToInstall& item) {
  if (ProgressBar == nullptr) return;
  ProgressBar->SetRange(0, static_cast<int>(count));
  ProgressBar->SetPosition(static_cast<int>(index + 1));
  ProgressLbl->SetCaption(item.Source->Name);
  // Only painting happens here: no click or key reaches the wizard while it installs.
  if (Handle() != nullptr) RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TMainForm::BNClk(TControl* sender) {
  const int step = sender == BBtn ? -1 : 1;
  int target = CurrentPage + step;
  // With a previous installation the licence page is skipped both ways.
  if (target == kLicencePage && UpdateMode) target += step;
  GoToPage(static_cast<TPage>(target));
}

void TMainForm::CClk(TControl*) { Close(IDCANCEL); }

void TMainForm::FormCloseQuery(TControl*, bool& canClose) {
  const bool asked = !ClosingAllowed && !Silent;
  canClose = ClosingAllowed || Silent ||
             ShowMessageBox(MsgConfirmCancel[CurrentLanguage], mkQuestion, {mbYes, mbNo}) == kResultYes;
  ClosingAllowed = canClose;
  if (!asked) return;
  DiagnosticLine(canClose ? "The user cancelled the setup" : "The user chose to go on with the setup");
  if (canClose && RunOutcome.Finished()) RunOutcome.Set(kExitFinished, "cancelled by the user");
}

void TMainForm::BwsClk(TControl*) {
  std::wstring folder = DstEdt->Text();
  if (!BrowseForFolder(folder, Handle())) return;
  DstEdt->SetText(folder);
  NormaliseDestination();
}

void TMainForm::PortIClk(TControl*) { ShellOpen(Text(PortableHelpUrl), SW_SHOWNORMAL); }

void TMainForm::ElevClk(TControl*) {
  // The destination goes along when the person chose it; the folder this run offered by itself
  // is the current user's, and the new run offers its own.
  NormaliseDestination();
  std::optional<std::wstring> destination;
  if (!SameText(DstEdt->Text(), OfferedDestination)) destination = DstEdt->Text();
  const std::wstring parameters = AllUsersRestartParameters(destination, LogFile);
  const DWORD error = RestartAsAdministrator(parameters, Handle());
  if (error != 0) {
    // Refused at the prompt, or not started: the wizard stays as it was.
    DiagnosticLine("Setup not started again with administrator rights (" + WideToUtf8(parameters) + "), " +
                   WindowsErrorText(error));
    return;
  }
  DiagnosticLine("Setup started again with administrator rights: " + WideToUtf8(parameters));
  RunOutcome.Set(kExitFinished, "the setup started again with administrator rights, for all users");
  ClosingAllowed = true;
  Close(IDOK);
}
