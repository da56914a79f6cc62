// The window loader: descriptions that load, descriptions refused with the place of the fault,
// and the wizard window's own description.
#include "toolkit/form_loader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"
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
#include "toolkit/utf_text.h"

namespace {

class FormLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearControlKinds();
    RegisterStandardControlKinds();
  }
  void TearDown() override { ClearControlKinds(); }
};

// The controls of a window in the order of the description (depth first, children in order).
void CollectInOrder(const TControl& control, std::vector<const TControl*>& out) {
  for (const auto& child : control.Children()) {
    out.push_back(child.get());
    CollectInOrder(*child, out);
  }
}

// ---- Descriptions that load ----

TEST_F(FormLoaderTest, BuildsControlsUnderTheirParentsWithPropertiesAndHandlers) {
  // CR LF line ends, a byte-order mark, comments, blank lines, tab indentation.
  const std::string description =
      "\xEF\xBB\xBF# a small window\r\n"
      "Win: TForm\r\n"
      "  ClientWidth = 300\r\n"
      "  BorderStyle = bsSingle\r\n"
      "\r\n"
      "Pan: TPanel in Win\r\n"
      "  Left = -4\r\n"
      "  Top = 10\r\n"
      "  Width = 200\r\n"
      "  Height = 2147483647\r\n"
      "  BevelOuter = bvLowered\r\n"
      "  Color = clWhite\r\n"
      "    # an indented comment\r\n"
      "Lbl: TLabel in Pan\r\n"
      "\tCaption = \"\xC3\x89tape \\\"1\\\" \\\\ fin\"\r\n"
      "\tAutoSize = false\r\n"
      "Bx: TCheckBox in Pan\r\n"
      "  Checked = true\r\n"
      "  OnClick = BxClk\r\n"
      "Btn: TButton in Win\r\n"
      "  Caption = \"  ?  \"\r\n"
      "  Visible = false\r\n"
      "  OnClick = BtnClk\r\n";

  std::vector<std::string> calls;
  const TEventHandlers handlers = {
      {"BtnClk", [&](TControl* sender) { calls.push_back("BtnClk by " + sender->Name()); }},
      {"BxClk", [&](TControl* sender) { calls.push_back("BxClk by " + sender->Name()); }},
      {"Unused", [&](TControl*) { calls.push_back("Unused"); }}};
  TForm form("Win");
  LoadForm(form, description, handlers);

  std::vector<const TControl*> controls;
  CollectInOrder(form, controls);
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[0]->Name(), "Pan");
  EXPECT_EQ(controls[1]->Name(), "Lbl");
  EXPECT_EQ(controls[2]->Name(), "Bx");
  EXPECT_EQ(controls[3]->Name(), "Btn");
  EXPECT_EQ(controls[1]->Parent(), controls[0]);
  EXPECT_EQ(controls[3]->Parent(), &form);

  EXPECT_EQ(form.ClientWidth(), 300);
  EXPECT_EQ(form.BorderStyle(), bsSingle);
  const TPanel& panel = form.Control<TPanel>("Pan");
  EXPECT_EQ(panel.Bounds(), (TBounds{-4, 10, 200, 2147483647}));
  EXPECT_EQ(panel.BevelOuter(), bvLowered);
  EXPECT_EQ(panel.Color(), RgbColor(255, 255, 255));
  const TLabel& label = form.Control<TLabel>("Lbl");
  EXPECT_EQ(label.Caption(), L"\u00C9tape \"1\" \\ fin");
  EXPECT_FALSE(label.AutoSize());
  EXPECT_TRUE(form.Control<TCheckBox>("Bx").Checked());
  TButton& button = form.Control<TButton>("Btn");
  EXPECT_EQ(button.Caption(), L"  ?  ");
  EXPECT_FALSE(button.Visible());

  button.SetVisible(true);
  button.Click();
  form.Control<TCheckBox>("Bx").Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"BtnClk by Btn", "BxClk by Bx"}));
}

TEST_F(FormLoaderTest, LoadsOnlyKindsMadeKnown) {
  const std::string description = "Win: TForm\nGrid: TGrid in Win\n  Left = 3\n";
  TForm refused("Win");
  EXPECT_THROW(LoadForm(refused, description, {}), EFormError);

  // A kind of our own, made known by name with its factory.
  class TGrid : public TPanel {
   public:
    using TPanel::TPanel;
    const char* KindName() const override { return "TGrid"; }
  };
  RegisterControlKind(
      "TGrid", [](std::string name) -> std::unique_ptr<TControl> { return std::make_unique<TGrid>(std::move(name)); });
  EXPECT_TRUE(IsControlKindRegistered("TGrid"));
  TForm form("Win");
  LoadForm(form, description, {});
  EXPECT_EQ(form.Control<TGrid>("Grid").Left(), 3);

  // Forgotten kinds cannot be loaded, the standard ones included.
  ClearControlKinds();
  EXPECT_FALSE(IsControlKindRegistered("TPanel"));
  TForm again("Win");
  EXPECT_THROW(LoadForm(again, "Win: TForm\nP: TPanel in Win\n", {}), EFormError);
}

// ---- Descriptions refused ----

struct TBrokenCase {
  const char* label;
  std::string description;  // "Win: TForm" and the panel "Pan" come before it, on lines 1 and 2
  int line;
  const char* control;   // "" when the message names none
  const char* property;  // "" when the message names none
  const char* reason;    // a part of the message that says what is wrong
};

void PrintTo(const TBrokenCase& c, std::ostream* out) { *out << c.label; }

class BrokenDescriptionTest : public testing::TestWithParam<TBrokenCase> {
 protected:
  void SetUp() override {
    ClearControlKinds();
    RegisterStandardControlKinds();
  }
  void TearDown() override { ClearControlKinds(); }
};

std::string BrokenCaseName(const testing::TestParamInfo<TBrokenCase>& info) {
  std::string name;
  for (const char ch : std::string(info.param.label)) {
    name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
  }
  return name;
}

TEST_P(BrokenDescriptionTest, IsRefusedNamingTheLineTheControlAndTheProperty) {
  const TBrokenCase& c = GetParam();
  const std::string description = "Win: TForm\nPan: TPanel in Win\n" + c.description;
  const TEventHandlers handlers = {{"Known", [](TControl*) {}}};
  TForm form("Win");
  try {
    LoadForm(form, description, handlers);
    ADD_FAILURE() << c.label << ": loaded";
  } catch (const EFormError& error) {
    const std::string message = error.what();
    const std::string line = "line " + std::to_string(c.line);
    EXPECT_TRUE(message.find(line + ",") != std::string::npos || message.find(line + ":") != std::string::npos)
        << message;
    if (*c.control != '\0') {
      EXPECT_NE(message.find("control \"" + std::string(c.control) + "\""), std::string::npos) << message;
    } else {
      EXPECT_EQ(message.find("control \""), std::string::npos) << message;
    }
    if (*c.property != '\0') {
      EXPECT_NE(message.find("property \"" + std::string(c.property) + "\""), std::string::npos) << message;
    }
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenDescriptionTest,
    testing::Values(
        TBrokenCase{"unknown kind", "Grid: TGrid in Pan\n", 3, "Grid", "", "unknown kind \"TGrid\""},
        TBrokenCase{"unknown property", "  Colour = 5\n", 3, "Pan", "Colour", "unknown property"},
        TBrokenCase{"property of another kind", "Img: TImage in Pan\n  Caption = \"x\"\n", 4, "Img", "Caption",
                    "unknown property"},
        TBrokenCase{"parent defined later", "Lbl: TLabel in Inner\nInner: TPanel in Pan\n", 3, "Lbl", "",
                    "parent \"Inner\" is not defined before"},
        TBrokenCase{"parent holds no controls", "Btn: TButton in Pan\nLbl: TLabel in Btn\n", 4, "Lbl", "",
                    "holds no controls"},
        TBrokenCase{"name used twice", "Lbl: TLabel in Pan\n\nLbl: TLabel in Win\n", 5, "Lbl", "", "name already used"},
        TBrokenCase{"the window's name again", "Win: TPanel in Pan\n", 3, "Win", "", "name already used"},
        TBrokenCase{"control without parent", "Lbl: TLabel\n", 3, "Lbl", "", "needs a parent"},
        TBrokenCase{"header without kind", "Lbl:\n", 3, "Lbl", "", "NAME: KIND in PARENT"},
        TBrokenCase{"header with a stray word", "Lbl: TLabel into Pan\n", 3, "Lbl", "", "NAME: KIND in PARENT"},
        TBrokenCase{"header without colon", "Lbl TLabel in Pan\n", 3, "", "", "NAME: KIND in PARENT"},
        TBrokenCase{"number with letters", "  Left = 12x\n", 3, "Pan", "Left", "not an integer: 12x"},
        TBrokenCase{"number with plus sign", "  Top = +5\n", 3, "Pan", "Top", "not an integer"},
        TBrokenCase{"minus alone", "  Top = -\n", 3, "Pan", "Top", "not an integer"},
        TBrokenCase{"number above int", "  Width = 2147483648\n", 3, "Pan", "Width", "out of range"},
        TBrokenCase{"number below int", "  Height = -2147483649\n", 3, "Pan", "Height", "out of range"},
        TBrokenCase{"colour above 24 bits", "  Color = 16777216\n", 3, "Pan", "Color", "out of range"},
        TBrokenCase{"boolean yes", "  Visible = yes\n", 3, "Pan", "Visible", "not a boolean"},
        TBrokenCase{"boolean capitalised", "  Enabled = True\n", 3, "Pan", "Enabled", "not a boolean"},
        TBrokenCase{"boolean as number", "Bx: TCheckBox in Pan\n  Checked = 1\n", 4, "Bx", "Checked", "not a boolean"},
        TBrokenCase{"unterminated string", "Lbl: TLabel in Pan\n  Caption = \"Bienvenue\n", 4, "Lbl", "Caption",
                    "unterminated string"},
        TBrokenCase{"string ending in an escaped quote", "Lbl: TLabel in Pan\n  Caption = \"a\\\"\n", 4, "Lbl",
                    "Caption", "unterminated string"},
        TBrokenCase{"text after the string", "Lbl: TLabel in Pan\n  Caption = \"a\" \"b\"\n", 4, "Lbl", "Caption",
                    "after the closing quote"},
        TBrokenCase{"unknown escape", "Lbl: TLabel in Pan\n  Caption = \"a\\nb\"\n", 4, "Lbl", "Caption",
                    "unknown escape"},
        TBrokenCase{"string without quotes", "Lbl: TLabel in Pan\n  Caption = Bienvenue\n", 4, "Lbl", "Caption",
                    "not a double-quoted string"},
        TBrokenCase{"unknown enumeration value", "Bvl: TBevel in Pan\n  Shape = bsDiagonal\n", 4, "Bvl", "Shape",
                    "unknown value \"bsDiagonal\""},
        TBrokenCase{"enumeration value quoted", "Bvl: TBevel in Pan\n  Shape = \"bsBox\"\n", 4, "Bvl", "Shape",
                    "not an identifier"},
        TBrokenCase{"unknown handler", "Btn: TButton in Pan\n  OnClick = Unknown\n", 4, "Btn", "OnClick",
                    "no handler named \"Unknown\""},
        TBrokenCase{"handler name quoted", "Btn: TButton in Pan\n  OnClick = \"Known\"\n", 4, "Btn", "OnClick",
                    "not an identifier"},
        TBrokenCase{"event of another kind", "  OnClick = Known\n", 3, "Pan", "OnClick", "has no such event"},
        TBrokenCase{"property set twice", "  Left = 1\n  Top = 2\n  Left = 3\n", 5, "Pan", "Left", "set twice"},
        TBrokenCase{"no equals sign", "  Left 12\n", 3, "Pan", "Left 12", "PROPERTY = VALUE"},
        TBrokenCase{"no value", "  Left =   \n", 3, "Pan", "Left", "no value"}),
    BrokenCaseName);

TEST_F(FormLoaderTest, GivesTheFullPlaceOfAFault) {
  TForm form("Win");
  try {
    LoadForm(form, "Win: TForm\n# the panel\nPan: TPanel in Win\n  Left = 12x\n", {});
    FAIL() << "loaded";
  } catch (const EFormError& error) {
    EXPECT_STREQ(error.what(), "window description, line 4, control \"Pan\", property \"Left\": not an integer: 12x");
  }
}

struct TWindowHeaderCase {
  const char* label;
  std::string description;
  const char* reason;
};

TEST_F(FormLoaderTest, RefusesADescriptionThatDoesNotStartWithTheWindow) {
  const TWindowHeaderCase cases[] = {
      {"property line first", "# window\n  Left = 1\n", "line 2, property \"Left\": property line before any control"},
      {"a control first", "Pan: TPanel\n", "line 1, control \"Pan\": expected the window \"Win: TForm\" first"},
      {"another window's name", "Other: TForm\n", "line 1, control \"Other\": expected the window"},
      {"another window's kind", "Win: TMainForm\n", "expected the window \"Win: TForm\" first"},
      {"the window with a parent", "Win: TForm in Desk\n", "the window itself and has no parent"},
      {"nothing but comments", "# nothing\n\n", "window description: the description holds no window"},
      {"nothing", "", "the description holds no window"}};
  for (const TWindowHeaderCase& c : cases) {
    TForm form("Win");
    try {
      LoadForm(form, c.description, {});
      ADD_FAILURE() << c.label << ": loaded";
    } catch (const EFormError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.label << ": " << error.what();
    }
  }
}

// ---- The wizard window's description ----

class TWizardWindow : public TForm {
 public:
  TWizardWindow() : TForm("MainForm") {}
  const char* KindName() const override { return "TMainForm"; }
};

struct TExpectedControl {
  const char* name;
  const char* kind;
  const char* parent;
  TBounds bounds;
};

// Every control of the wizard window, in the order of creation and stacking. The page panels
// after the first are placed by the window itself, so they have no figures of their own.
const TExpectedControl kWizardControls[] = {
    {"TopPan", "TPanel", "MainForm", {0, 0, 492, 46}},   {"TopLbl", "TLabel", "TopPan", {20, 14, 0, 0}},
    {"LftPan", "TPanel", "MainForm", {0, 46, 123, 301}}, {"LogoImg", "TImage", "LftPan", {0, 0, 120, 260}},
    {"LftBvl", "TBevel", "LftPan", {121, 0, 2, 301}},    {"WPan", "TPanel", "MainForm", {123, 47, 369, 261}},
    {"WelLbl", "TLabel", "WPan", {12, 27, 345, 75}},     {"LngLbl", "TLabel", "WPan", {0, 0, 0, 0}},
    {"LngBx", "TComboBox", "WPan", {0, 0, 0, 25}},       {"LPan", "TPanel", "MainForm", {0, 0, 0, 0}},
    {"LicMemo", "TMemo", "LPan", {12, 10, 345, 215}},    {"LicBx", "TCheckBox", "LPan", {12, 235, 345, 17}},
    {"DPan", "TPanel", "MainForm", {0, 0, 0, 0}},        {"DstEdt", "TEdit", "DPan", {12, 30, 252, 25}},
    {"BwsBtn", "TButton", "DPan", {266, 30, 90, 22}},    {"PortBx", "TCheckBox", "DPan", {12, 80, 0, 17}},
    {"PortIBtn", "TButton", "DPan", {0, 77, 40, 22}},    {"SPan", "TPanel", "MainForm", {0, 0, 0, 0}},
    {"StartLbl", "TLabel", "SPan", {12, 27, 345, 100}},  {"Inst2AllBx", "TCheckBox", "SPan", {12, 189, 300, 17}},
    {"DskBx", "TCheckBox", "SPan", {12, 212, 300, 17}},  {"IPan", "TPanel", "MainForm", {0, 0, 0, 0}},
    {"FPan", "TPanel", "MainForm", {0, 0, 0, 0}},        {"FinLbl", "TLabel", "FPan", {12, 27, 345, 150}},
    {"FinBx", "TCheckBox", "FPan", {12, 190, 300, 17}},  {"BtmBvlPan", "TPanel", "MainForm", {0, 306, 492, 2}},
    {"BtmBvl", "TBevel", "BtmBvlPan", {1, 0, 491, 2}},   {"BtmPan", "TPanel", "MainForm", {0, 307, 492, 44}},
    {"BBtn", "TButton", "BtmPan", {210, 12, 85, 22}},    {"NBtn", "TButton", "BtmPan", {295, 12, 85, 22}},
    {"CBtn", "TButton", "BtmPan", {392, 12, 85, 22}},
};

class WizardDescriptionTest : public FormLoaderTest {
 protected:
  void SetUp() override {
    FormLoaderTest::SetUp();
    std::string description;
    ASSERT_TRUE(ReadWholeFileForTest(Utf8ToWide(TEST_MAIN_FORM), description)) << TEST_MAIN_FORM;
    for (const char* handler : {"BNClk", "CClk", "BwsClk", "PortIClk"}) {
      handlers_[handler] = [this, handler](TControl* sender) {
        calls_.push_back(std::string(handler) + " by " + sender->Name());
      };
    }
    LoadForm(form_, description, handlers_);
  }

  TWizardWindow form_;
  TEventHandlers handlers_;
  std::vector<std::string> calls_;
};

TEST_F(WizardDescriptionTest, HoldsEveryControlInOrderWithItsParentAndFigures) {
  std::vector<const TControl*> controls;
  CollectInOrder(form_, controls);
  ASSERT_EQ(controls.size(), std::size(kWizardControls));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const TExpectedControl& expected = kWizardControls[i];
    const TControl& control = *controls[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(control.Name(), expected.name);
    EXPECT_STREQ(control.KindName(), expected.kind);
    EXPECT_EQ(control.Parent()->Name(), expected.parent);
    EXPECT_EQ(control.Bounds(), expected.bounds);
    EXPECT_TRUE(control.Visible());
    EXPECT_TRUE(control.Enabled());
  }
}

TEST_F(WizardDescriptionTest, IsAFixedDialogCentredOnTheScreen) {
  EXPECT_EQ(form_.ClientWidth(), 492);
  EXPECT_EQ(form_.ClientHeight(), 351);
  EXPECT_EQ(form_.BorderStyle(), bsSingle);
  EXPECT_TRUE(form_.SystemMenu());
  EXPECT_FALSE(form_.MinimizeBox());
  EXPECT_FALSE(form_.MaximizeBox());
  EXPECT_EQ(form_.Position(), poScreenCenter);
  // The caption and every other text come from the text table later.
  EXPECT_TRUE(form_.Caption().empty());
}

TEST_F(WizardDescriptionTest, HasTheSettingsOfItsControls) {
  EXPECT_TRUE(form_.Control<TImage>("LogoImg").Stretch());
  EXPECT_EQ(form_.Control<TBevel>("LftBvl").Shape(), bsLeftLine);
  EXPECT_EQ(form_.Control<TBevel>("BtmBvl").Shape(), bsBox);
  for (const char* name : {"WelLbl", "StartLbl", "FinLbl"}) {
    EXPECT_FALSE(form_.Control<TLabel>(name).AutoSize()) << name;
    EXPECT_TRUE(form_.Control<TLabel>(name).WordWrap()) << name;
  }
  for (const char* name : {"TopLbl", "LngLbl"}) EXPECT_TRUE(form_.Control<TLabel>(name).AutoSize()) << name;
  EXPECT_EQ(form_.Control<TMemo>("LicMemo").ScrollBars(), ssVertical);

  // Only the licence box starts ticked; the others follow the stored settings later.
  for (const char* name : {"LicBx", "PortBx", "Inst2AllBx", "DskBx", "FinBx"}) {
    EXPECT_EQ(form_.Control<TCheckBox>(name).Checked(), std::string(name) == "LicBx") << name;
  }
  EXPECT_TRUE(form_.Control<TButton>("NBtn").Default());
  EXPECT_FALSE(form_.Control<TButton>("NBtn").Cancel());
  EXPECT_TRUE(form_.Control<TButton>("CBtn").Cancel());
  EXPECT_FALSE(form_.Control<TButton>("CBtn").Default());
  EXPECT_FALSE(form_.Control<TButton>("BBtn").Default());

  // The help button's caption is the only text of the description.
  std::vector<const TControl*> controls;
  CollectInOrder(form_, controls);
  for (const TControl* control : controls) {
    EXPECT_EQ(control->Caption(), control->Name() == "PortIBtn" ? L"  ?  " : L"") << control->Name();
  }
}

TEST_F(WizardDescriptionTest, BindsEachButtonToItsHandler) {
  for (const char* name : {"BBtn", "NBtn", "CBtn", "BwsBtn", "PortIBtn"}) form_.Control<TButton>(name).Click();
  EXPECT_EQ(calls_, (std::vector<std::string>{"BNClk by BBtn", "BNClk by NBtn", "CClk by CBtn", "BwsClk by BwsBtn",
                                              "PortIClk by PortIBtn"}));
  // No check box reacts to a click of its own.
  form_.Control<TCheckBox>("PortBx").Click();
  EXPECT_EQ(calls_.size(), 5u);
}

}  // namespace
