// The wizard window: its controls, its texts and the page sequence that drives the installation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/setup_state.h"
#include "base/date_time.h"
#include "install/installation_steps.h"
#include "pictures/png_image.h"
#include "system/settings.h"
#include "system/user_launch.h"
#include "toolkit/bevel.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/progress_bar.h"

class TMainForm : public TForm {
 public:
  // Builds the window from its description and prepares the first page: settings, texts,
  // destination. `elevation` says whether the setup runs with administrator rights (the
  // finished page's launch depends on it); `findings` whether it may install for all users (if
  // not, the destination page says so and offers to start again with administrator rights) and
  // which installations exist (the folder of the other kind's is not offered; an update of the
  // user's own by a run that could install for all users is said on the destination page);
  // `switches` are the command line's, whose destination switch takes the place of the
  // remembered or default folder and whose log file a restart hands on; `description` is the
  // window description, empty meaning the program's own TMAINFORM resource.
  TMainForm(TElevation elevation, const TScopeFindings& findings, const TSetupSwitches& switches,
            std::string_view description = {});

  const char* KindName() const override { return "TMainForm"; }

  // Shows `page` after its entry step, or refuses and stays; the closing step ends the wizard.
  void GoToPage(TPage page);

  // Click of Back and Next.
  void BNClk(TControl* sender);
  // Click of Cancel.
  void CClk(TControl* sender);
  // Whether the window may close now; asks the user when the installation is not finished.
  void FormCloseQuery(TControl* sender, bool& canClose);
  // Click of Browse: the folder picker.
  void BwsClk(TControl* sender);
  // Click of the "?" next to the portable box: the help page on portable copies.
  void PortIClk(TControl* sender);
  // Click of the shield button: the setup again with administrator rights, for all users.
  void ElevClk(TControl* sender);

  // Puts every text of the current language on the window.
  void LngChg();
  // Tidies the destination box and sets the portable box for a folder holding a portable copy.
  void NormaliseDestination();

  // The choices of the ready and finished pages, as the settings store them.
  TSetupChoices Choices() const;

  // Releases the logo picture; the logo strip is empty afterwards. The end of the run does it
  // just before it releases the window.
  void ReleaseLogo();

  // Controls, in the order of the description.
  TPanel* TopPan;
  TLabel* TopLbl;
  TPanel* LftPan;
  TImage* LogoImg;
  TBevel* LftBvl;
  TPanel* WPan;
  TLabel* WelLbl;
  TLabel* LngLbl;
  TComboBox* LngBx;
  TPanel* LPan;
  TMemo* LicMemo;
  TCheckBox* LicBx;
  TPanel* DPan;
  TEdit* DstEdt;
  TButton* BwsBtn;
  TCheckBox* PortBx;
  TButton* PortIBtn;
  TLabel* ScopeLbl;
  TButton* ElevBtn;
  TPanel* SPan;
  TLabel* StartLbl;
  TCheckBox* Inst2AllBx;
  TCheckBox* DskBx;
  TPanel* IPan;
  TPanel* FPan;
  TLabel* FinLbl;
  TCheckBox* FinBx;
  // The installing page's progress, made only for an interactive run.
  TLabel* ProgressLbl = nullptr;
  TProgressBar* ProgressBar = nullptr;
  TPanel* BtmBvlPan;
  TBevel* BtmBvl;
  TPanel* BtmPan;
  TButton* BBtn;
  TButton* NBtn;
  TButton* CBtn;

  TElevation Elevation;                 // whether the setup runs with administrator rights
  TScopeFindings Findings;              // whether the setup may install for all users, and what exists
  bool UpdatesOwnInstallation;          // it may, but updates the current user's own installation
  std::optional<std::wstring> LogFile;  // the diagnostic log of the command line, for a restart
  std::wstring OfferedDestination;      // the destination the wizard offered by itself, tidied
  TPage CurrentPage = kWelcomePage;     // page shown by the wizard
  bool LicenceShown = false;            // the licence text has been looked up once
  bool InstallStarted = false;          // the installation has begun: the end of the run saves its record
  // The panel of each page; the closing step has none of its own and repeats the installing page's.
  std::array<TPanel*, kPageCountWithClosing> PagePanels{};
  bool ClosingAllowed = false;      // the window may close without the cancel question
  bool UpdateMode = false;          // a previous installation's settings exist: the licence page is skipped
  TInstallation Installation;       // begun on the installing page: its log, plan and stamp
  std::unique_ptr<TPNGImage> Logo;  // the picture of LogoImg; none when it could not be read

 private:
  void FindControls();
  void LayOut();
  void LoadLogo();
  void AddProgressControls();
  void ShowProgress(std::size_t index, std::size_t count, const TFileToInstall& item);
  bool EnterPage(TPage page);
  void ShowPage(TPage page);
  void Install();
  void ShowLicence();
};

// The wizard window, alive from its creation to the end of the run.
extern TMainForm* MainForm;
