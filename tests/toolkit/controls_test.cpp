// Window controls without a window: state held by each kind, the change hook, clicks, focus,
// children, scaling and the closing of a form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/bevel.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/control.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"

namespace {

// A control of kind T that counts the changes it reports to its (future) window.
template <class T>
class TCounting : public T {
 public:
  using T::T;
  int Changes = 0;
  std::vector<TChange> Kinds;

 protected:
  void StateChanged(TChange change) override {
    ++Changes;
    Kinds.push_back(change);
    T::StateChanged(change);
  }
};

std::vector<std::unique_ptr<TControl>> OneOfEachKind() {
  std::vector<std::unique_ptr<TControl>> controls;
  controls.push_back(std::make_unique<TPanel>("Pan"));
  controls.push_back(std::make_unique<TLabel>("Lbl"));
  controls.push_back(std::make_unique<TCheckBox>("Bx"));
  controls.push_back(std::make_unique<TEdit>("Edt"));
  controls.push_back(std::make_unique<TMemo>("Memo"));
  controls.push_back(std::make_unique<TComboBox>("Cmb"));
  controls.push_back(std::make_unique<TButton>("Btn"));
  controls.push_back(std::make_unique<TImage>("Img"));
  controls.push_back(std::make_unique<TBevel>("Bvl"));
  controls.push_back(std::make_unique<TForm>("Win"));
  return controls;
}

// ---- Without a window ----

TEST(ControlWithoutWindow, HasNoHandleTakesNoFocusAndRaisesNothing) {
  for (const std::unique_ptr<TControl>& control : OneOfEachKind()) {
    SCOPED_TRACE(control->KindName());
    EXPECT_EQ(control->Handle(), nullptr);
    EXPECT_FALSE(control->CanFocus());
    EXPECT_NO_THROW(control->SetFocus());
    EXPECT_FALSE(control->Focused());
  }
}

TEST(ControlWithoutWindow, StartsWithThePlatformDefaults) {
  for (const std::unique_ptr<TControl>& control : OneOfEachKind()) {
    SCOPED_TRACE(control->KindName());
    EXPECT_EQ(control->Enabled(), true);
    // A window is hidden until it is shown; its controls are visible within it.
    EXPECT_EQ(control->Visible(), std::string(control->KindName()) != "TForm");
    EXPECT_EQ(control->Left(), 0);
    EXPECT_EQ(control->Top(), 0);
    EXPECT_TRUE(control->Caption().empty());
  }
  EXPECT_EQ(TCheckBox("Bx").Height(), 17);
  EXPECT_EQ(TEdit("Edt").Height(), 25);

  const TPanel panel("Pan");
  EXPECT_EQ(panel.Color(), kColorDialogFace);
  EXPECT_EQ(panel.BevelOuter(), bvNone);  // no frame
  EXPECT_EQ(panel.BevelInner(), bvNone);
  EXPECT_TRUE(panel.ParentBackground());
  const TLabel label("Lbl");
  EXPECT_TRUE(label.AutoSize());
  EXPECT_FALSE(label.WordWrap());
  EXPECT_EQ(TComboBox("Cmb").ItemIndex(), -1);
  EXPECT_EQ(TForm("Win").ModalResult(), kModalResultNone);
}

TEST(ControlWithoutWindow, EditAndMemoTextIsTheirCaption) {
  TEdit edit("Edt");
  edit.SetText(L"C:\\Program Files\\Corvelle");
  EXPECT_EQ(edit.Caption(), L"C:\\Program Files\\Corvelle");
  edit.SetCaption(L"D:\\");
  EXPECT_EQ(edit.Text(), L"D:\\");

  TMemo memo("Memo");
  memo.SetText(L"ligne 1\r\nligne 2");
  EXPECT_EQ(memo.Caption(), L"ligne 1\r\nligne 2");
}

// ---- The change hook ----

struct THookResult {
  int first;   // changes reported by the first call
  int second;  // changes reported after the same call again
  std::vector<TChange> kinds;
};

struct THookCase {
  const char* label;
  int expectedChanges;   // after the first call; a second, identical call must add none
  TChange expectedKind;  // what every reported change says changed
  std::function<THookResult()> run;
};

template <class T, class Action>
THookCase Hook(const char* label, int expectedChanges, TChange expectedKind, Action action) {
  return {label, expectedChanges, expectedKind, [action] {
            TCounting<T> control("C");
            action(control);
            const int first = control.Changes;
            action(control);
            return THookResult{first, control.Changes, control.Kinds};
          }};
}

void PrintTo(const THookCase& c, std::ostream* out) { *out << c.label; }

class ChangeHookTest : public testing::TestWithParam<THookCase> {};

TEST_P(ChangeHookTest, CountsOnlyRealChangesAndSaysWhatChanged) {
  const THookCase& c = GetParam();
  const THookResult result = c.run();
  EXPECT_EQ(result.first, c.expectedChanges) << c.label;
  EXPECT_EQ(result.second, c.expectedChanges) << c.label << ": setting the same value again reported a change";
  for (const TChange kind : result.kinds) {
    EXPECT_EQ(static_cast<int>(kind), static_cast<int>(c.expectedKind)) << c.label;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Setters, ChangeHookTest,
    testing::Values(Hook<TPanel>("left", 1, TChange::kBounds, [](auto& c) { c.SetLeft(5); }),
                    Hook<TPanel>("width to its default", 0, TChange::kBounds, [](auto& c) { c.SetWidth(0); }),
                    Hook<TPanel>("bounds", 1, TChange::kBounds,
                                 [](auto& c) {
                                   c.SetBounds({1, 2, 3, 4});
                                 }),
                    Hook<TPanel>("bounds unchanged", 0, TChange::kBounds, [](auto& c) { c.SetBounds({}); }),
                    Hook<TPanel>("hidden", 1, TChange::kVisible, [](auto& c) { c.SetVisible(false); }),
                    Hook<TPanel>("visible as it is", 0, TChange::kVisible, [](auto& c) { c.SetVisible(true); }),
                    Hook<TPanel>("disabled", 1, TChange::kEnabled, [](auto& c) { c.SetEnabled(false); }),
                    Hook<TPanel>("colour", 1, TChange::kColor, [](auto& c) { c.SetColor(RgbColor(255, 255, 255)); }),
                    Hook<TPanel>("bevels", 2, TChange::kLook,
                                 [](auto& c) {
                                   c.SetBevelOuter(bvLowered);
                                   c.SetBevelInner(bvRaised);
                                 }),
                    Hook<TPanel>("own background", 1, TChange::kColor, [](auto& c) { c.SetParentBackground(false); }),
                    Hook<TLabel>("caption", 1, TChange::kCaption, [](auto& c) { c.SetCaption(L"Bienvenue"); }),
                    Hook<TLabel>("empty caption", 0, TChange::kCaption, [](auto& c) { c.SetCaption(L""); }),
                    Hook<TLabel>("navy", 1, TChange::kColor, [](auto& c) { c.SetFontColor(RgbColor(0, 0, 128)); }),
                    Hook<TLabel>("bold", 1, TChange::kFont, [](auto& c) { c.SetFontBold(true); }),
                    Hook<TCheckBox>("ticked", 1, TChange::kChecked, [](auto& c) { c.SetChecked(true); }),
                    Hook<TEdit>("text", 1, TChange::kCaption, [](auto& c) { c.SetText(L"C:\\Corvelle"); }),
                    Hook<TMemo>("read-only", 1, TChange::kReadOnly, [](auto& c) { c.SetReadOnly(true); }),
                    Hook<TMemo>("scroll bars", 1, TChange::kLook, [](auto& c) { c.SetScrollBars(ssVertical); }),
                    Hook<TComboBox>("style", 1, TChange::kLook, [](auto& c) { c.SetStyle(csDropDownList); }),
                    Hook<TButton>("default", 1, TChange::kLook, [](auto& c) { c.SetDefault(true); }),
                    Hook<TButton>("shield", 1, TChange::kLook, [](auto& c) { c.SetShield(true); }),
                    Hook<TImage>("stretch", 1, TChange::kLook, [](auto& c) { c.SetStretch(true); }),
                    Hook<TBevel>("shape", 1, TChange::kLook, [](auto& c) { c.SetShape(bsLeftLine); }),
                    Hook<TForm>("client size", 2, TChange::kBounds,
                                [](auto& c) {
                                  c.SetClientWidth(492);
                                  c.SetClientHeight(351);
                                }),
                    // The modal result is no state of the window.
                    Hook<TForm>("modal result", 0, TChange::kLook, [](auto& c) { c.SetModalResult(kModalResultOk); }),
                    Hook<TPanel>("loaded property", 1, TChange::kBounds,
                                 [](auto& c) {
                                   std::string error;
                                   c.SetProperty("Width", "369", error);
                                 }),
                    Hook<TPanel>("scaled by one", 0, TChange::kBounds, [](auto& c) { c.ScaleBy(13, 13); })));

// ---- Clicks ----

TEST(CheckBoxClick, TogglesThenRunsOnClick) {
  TCheckBox box("LicBx");
  std::vector<bool> seen;
  box.OnClick = [&](TControl* sender) {
    EXPECT_EQ(sender, &box);
    seen.push_back(box.Checked());
  };
  box.Click();
  box.Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  // Ticking it from the program is no click.
  box.SetChecked(true);
  EXPECT_EQ(seen.size(), 2u);
}

// Whoever keeps a copy of the choice hears of every change, by the program or by a click,
// before OnClick runs, and of nothing else.
TEST(CheckBoxChange, OnChangeFollowsEveryChangeOfTheState) {
  TCheckBox box("PortBx");
  std::vector<std::string> events;
  box.OnChange = [&](TControl* sender) {
    EXPECT_EQ(sender, &box);
    events.push_back(box.Checked() ? "ticked" : "cleared");
  };
  box.OnClick = [&](TControl*) { events.push_back("click"); };
  box.SetChecked(true);
  box.SetChecked(true);  // no change
  box.Click();
  box.SetEnabled(false);
  box.Click();  // a disabled box cannot be clicked
  box.SetChecked(false);
  EXPECT_EQ(events, (std::vector<std::string>{"ticked", "cleared", "click"}));
}

TEST(CheckBoxClick, DoesNothingOnADisabledOrHiddenBox) {
  for (const bool hide : {false, true}) {
    TCheckBox box("PortBx");
    int clicks = 0;
    box.OnClick = [&](TControl*) { ++clicks; };
    hide ? box.SetVisible(false) : box.SetEnabled(false);
    box.Click();
    EXPECT_FALSE(box.Checked()) << (hide ? "hidden" : "disabled");
    EXPECT_EQ(clicks, 0);
  }
}

TEST(ButtonClick, RunsOnClickWithTheButtonAsSender) {
  TButton button("NBtn");
  std::vector<TControl*> senders;
  button.OnClick = [&](TControl* sender) { senders.push_back(sender); };
  button.Click();
  EXPECT_EQ(senders, (std::vector<TControl*>{&button}));

  TButton withoutHandler("CBtn");
  EXPECT_NO_THROW(withoutHandler.Click());
}

TEST(ButtonClick, DoesNothingOnADisabledOrHiddenButton) {
  TButton button("BBtn");
  int clicks = 0;
  button.OnClick = [&](TControl*) { ++clicks; };
  button.SetEnabled(false);
  button.Click();
  button.SetEnabled(true);
  button.SetVisible(false);
  button.Click();
  EXPECT_EQ(clicks, 0);
  button.SetVisible(true);
  button.Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonClick, WorksInAWindowThatIsNotShown) {
  // A silent run presses Next in a window that is never shown.
  TForm form("MainForm");
  auto row = std::make_unique<TPanel>("BtmPan");
  auto next = std::make_unique<TButton>("NBtn");
  TButton& nextButton = *next;
  row->InsertChild(std::move(next));
  form.InsertChild(std::move(row));
  ASSERT_FALSE(form.Visible());
  int clicks = 0;
  nextButton.OnClick = [&](TControl*) { ++clicks; };
  nextButton.Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonClick, AButtonWithAModalResultClosesItsWindowAfterOnClick) {
  TForm form("Win");
  auto button = std::make_unique<TButton>("OkBtn");
  TButton& ok = *button;
  form.InsertChild(std::move(button));
  ok.SetModalResult(kModalResultOk);
  bool closedDuringClick = true;
  ok.OnClick = [&](TControl*) { closedDuringClick = form.Closed(); };
  ok.Click();
  EXPECT_FALSE(closedDuringClick);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ModalResult(), kModalResultOk);
}

// ---- Children ----

class TWatchedLabel : public TLabel {
 public:
  TWatchedLabel(std::string name, std::vector<std::string>& released) : TLabel(std::move(name)), released_(released) {}
  ~TWatchedLabel() override { released_.push_back(Name()); }

 private:
  std::vector<std::string>& released_;
};

TEST(ControlChildren, ParentOwnsItsChildrenInCreationOrder) {
  std::vector<std::string> released;
  {
    TPanel panel("DPan");
    for (const char* name : {"DstEdt", "BwsBtn", "PortBx"}) {
      panel.InsertChild(std::make_unique<TWatchedLabel>(name, released));
    }
    ASSERT_EQ(panel.Children().size(), 3u);
    std::vector<std::string> order;
    for (const auto& child : panel.Children()) {
      order.push_back(child->Name());
      EXPECT_EQ(child->Parent(), &panel);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"DstEdt", "BwsBtn", "PortBx"}));
    EXPECT_EQ(panel.Parent(), nullptr);
    EXPECT_TRUE(released.empty());
  }
  // Releasing the panel released every child.
  EXPECT_EQ(released.size(), 3u);
}

TEST(ControlChildren, FindDescendantSearchesTheWholeTree) {
  TForm form("MainForm");
  auto lpan = std::make_unique<TPanel>("LPan");
  auto inner = std::make_unique<TPanel>("Inner");
  inner->InsertChild(std::make_unique<TCheckBox>("LicBx"));
  lpan->InsertChild(std::make_unique<TMemo>("LicMemo"));
  lpan->InsertChild(std::move(inner));
  form.InsertChild(std::move(lpan));

  TControl* box = form.FindDescendant("LicBx");
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->KindName(), "TCheckBox");
  EXPECT_EQ(box->Parent()->Name(), "Inner");
  EXPECT_EQ(form.FindDescendant("LicMemo")->Parent()->Name(), "LPan");
  EXPECT_EQ(form.FindDescendant("DPan"), nullptr);
  EXPECT_EQ(form.FindDescendant("licbx"), nullptr);     // names are exact
  EXPECT_EQ(form.FindDescendant("MainForm"), nullptr);  // the form is not its own descendant
}

TEST(ControlChildren, OnlyPanelsAndFormsHoldControls) {
  for (const std::unique_ptr<TControl>& control : OneOfEachKind()) {
    const std::string kind = control->KindName();
    EXPECT_EQ(control->AcceptsChildren(), kind == "TPanel" || kind == "TForm") << kind;
  }
}

// ---- Form ----

TEST(FormControl, ReturnsTheNamedControlOfTheKindAsked) {
  TForm form("MainForm");
  auto panel = std::make_unique<TPanel>("DPan");
  panel->InsertChild(std::make_unique<TEdit>("DstEdt"));
  form.InsertChild(std::move(panel));

  TEdit& edit = form.Control<TEdit>("DstEdt");
  edit.SetText(L"C:\\Corvelle");
  EXPECT_EQ(form.Control<TControl>("DstEdt").Caption(), L"C:\\Corvelle");

  try {
    form.Control<TButton>("DstEdt");
    ADD_FAILURE() << "a TEdit was returned as a TButton";
  } catch (const EFormError& error) {
    EXPECT_STREQ(error.what(), "control \"DstEdt\" of window \"MainForm\" is a TEdit, not a TButton");
  }
  try {
    form.Control<TEdit>("DestEdt");
    ADD_FAILURE() << "a missing control was returned";
  } catch (const EFormError& error) {
    EXPECT_STREQ(error.what(), "window \"MainForm\" has no control \"DestEdt\"");
  }
  // The window's error is the toolkit's one exception type.
  EXPECT_THROW(form.Control<TEdit>("Nothing"), EIoError);
}

struct TCloseCase {
  const char* label;
  int queryAnswer;  // -1: no close query; 0: it refuses; 1: it accepts
  bool closed;
  int modalResultAfter;
};

void PrintTo(const TCloseCase& c, std::ostream* out) { *out << c.label; }

class FormCloseTest : public testing::TestWithParam<TCloseCase> {};

TEST_P(FormCloseTest, FollowsTheCloseQuery) {
  const TCloseCase& c = GetParam();
  TForm form("MainForm");
  form.SetVisible(true);
  int asked = 0;
  if (c.queryAnswer >= 0) {
    form.OnCloseQuery = [&](TControl* sender, bool& canClose) {
      ++asked;
      EXPECT_EQ(sender, &form);
      // The query sees the result the window is about to close with.
      EXPECT_EQ(form.ModalResult(), kModalResultCancel);
      canClose = c.queryAnswer == 1;
    };
  }
  EXPECT_EQ(form.Close(kModalResultCancel), c.closed);
  EXPECT_EQ(form.Closed(), c.closed);
  EXPECT_EQ(form.Visible(), !c.closed);
  EXPECT_EQ(form.ModalResult(), c.modalResultAfter);
  EXPECT_EQ(asked, c.queryAnswer >= 0 ? 1 : 0);

  // A second request: a refused window asks again; a closed window stays closed and asks nothing.
  form.Close(kModalResultCancel);
  EXPECT_EQ(asked, c.queryAnswer == 0 ? 2 : (c.queryAnswer == 1 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Closing, FormCloseTest,
                         testing::Values(TCloseCase{"no close query", -1, true, kModalResultCancel},
                                         TCloseCase{"query refuses", 0, false, kModalResultNone},
                                         TCloseCase{"query accepts", 1, true, kModalResultCancel}));

TEST(FormScale, ScalesClientSizeAndEveryControlButNotTheWindowsPlace) {
  TCounting<TForm> form("MainForm");
  form.SetBounds({100, 50, 500, 400});
  form.SetClientWidth(492);
  form.SetClientHeight(351);
  auto panel = std::make_unique<TPanel>("LftPan");
  panel->SetBounds({0, 46, 123, 301});
  auto bevel = std::make_unique<TBevel>("LftBvl");
  bevel->SetBounds({121, 0, 2, 301});
  panel->InsertChild(std::move(bevel));
  form.InsertChild(std::move(panel));

  form.Changes = 0;
  form.ScaleBy(13, 13);
  EXPECT_EQ(form.Changes, 0);
  EXPECT_EQ(form.ClientWidth(), 492);

  // A digit zero 16 pixels high instead of 13.
  form.ScaleBy(16, 13);
  EXPECT_EQ(form.ClientWidth(), 606);   // 492 * 16 / 13 = 605.54
  EXPECT_EQ(form.ClientHeight(), 432);  // 351 * 16 / 13 = 432 exactly
  EXPECT_EQ(form.Bounds(), (TBounds{100, 50, 500, 400}));
  EXPECT_EQ(form.Control<TPanel>("LftPan").Bounds(), (TBounds{0, 57, 151, 370}));
  EXPECT_EQ(form.Control<TBevel>("LftBvl").Bounds(), (TBounds{149, 0, 2, 370}));
}

// ---- Combo box ----

TEST(ComboBoxItems, ChoosingAnEntryShowsItsText) {
  TComboBox box("LngBx");
  box.SetItems({L"Français", L"English"});
  box.SetItemIndex(1);
  EXPECT_EQ(box.ItemIndex(), 1);
  EXPECT_EQ(box.Text(), L"English");
  box.SetItemIndex(-1);
  EXPECT_TRUE(box.Text().empty());

  box.SetItemIndex(0);
  box.SetItems({L"Deutsch"});
  EXPECT_EQ(box.ItemIndex(), -1);
  EXPECT_EQ(box.Items(), (std::vector<std::wstring>{L"Deutsch"}));
}

}  // namespace
