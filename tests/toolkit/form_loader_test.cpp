// The window loader: descriptions that load, descriptions refused with the place of the fault,
// and what the wizard relies on in its own window description.
#include "toolkit/form_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf_text.h"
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
#include "toolkit/property_values.h"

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

// ---- Property values read on their own ----

// The result of parsing `text` into a result that held `before`: whether it was accepted, the
// result afterwards and the error.
template <class V>
struct TParsed {
  bool accepted;
  V result;
  std::string error;
};

template <class V>
TParsed<V> Parse(bool (*parse)(std::string_view, V&, std::string&), std::string_view text, V before) {
  TParsed<V> parsed{false, before, {}};
  parsed.accepted = parse(text, parsed.result, parsed.error);
  return parsed;
}

TEST(PropertyValues, ColoursByNameOrAsBlueGreenRed) {
  const struct {
    const char* text;
    TColor colour;
    bool system;  // drawn in the user's colour scheme
  } accepted[] = {{"clBtnFace", kColorDialogFace, true},    {"clWindow", kColorWindow, true},
                  {"clWindowText", kColorWindowText, true}, {"clWhite", RgbColor(255, 255, 255), false},
                  {"clBlack", RgbColor(0, 0, 0), false},    {"clNavy", RgbColor(0, 0, 128), false},
                  {"255", RgbColor(255, 0, 0), false},  // the low byte is red
                  {"16711680", RgbColor(0, 0, 255), false}, {"16777215", RgbColor(255, 255, 255), false}};
  for (const auto& c : accepted) {
    const TParsed<TColor> parsed = Parse(ParseColorValue, c.text, TColor{7});
    EXPECT_TRUE(parsed.accepted) << c.text << ": " << parsed.error;
    EXPECT_EQ(parsed.result, c.colour) << c.text;
    EXPECT_EQ(IsSystemColor(parsed.result), c.system) << c.text;
  }

  const struct {
    const char* text;
    const char* reason;
  } refused[] = {{"-1", "colour out of range"},        {"16777216", "colour out of range"},
                 {"clRed", "unknown value \"clRed\""}, {"0xFF", "not an integer"},
                 {"\"clNavy\"", "not an integer"},     {"", "not an integer"}};
  for (const auto& c : refused) {
    const TParsed<TColor> parsed = Parse(ParseColorValue, c.text, TColor{7});
    EXPECT_FALSE(parsed.accepted) << c.text;
    EXPECT_EQ(parsed.result, TColor{7}) << c.text << ": a refused value changed the result";
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << ": " << parsed.error;
  }
}

TEST(PropertyValues, AcceptedValuesSetTheResultRefusedOnesLeaveIt) {
  EXPECT_EQ(Parse(ParseIntegerValue, "-2147483648", 5).result, -2147483647 - 1);
  EXPECT_EQ(Parse(ParseIntegerValue, "12 ", 5).result, 5);
  EXPECT_EQ(Parse(ParseBooleanValue, "false", true).result, false);
  EXPECT_EQ(Parse(ParseBooleanValue, "FALSE", true).result, true);
  EXPECT_EQ(Parse(ParseStringValue,
                  "\"Fran\xC3\xA7"
                  "ais\"",
                  std::wstring(L"x"))
                .result,
            L"Fran\u00E7ais");
  EXPECT_EQ(Parse(ParseStringValue, "\"\"", std::wstring(L"x")).result, L"");
  EXPECT_EQ(Parse(ParseStringValue, "\"a", std::wstring(L"x")).result, L"x");
  EXPECT_EQ(Parse(ParseIdentifierValue, "_Pan2", std::string("x")).result, "_Pan2");
  EXPECT_EQ(Parse(ParseIdentifierValue, "2Pan", std::string("x")).result, "x");

  enum TSide { kLeft, kRight };
  static constexpr TEnumName<TSide> kSides[] = {{"sdLeft", kLeft}, {"sdRight", kRight}};
  TSide side = kLeft;
  std::string error;
  EXPECT_TRUE(ParseEnumValue("sdRight", kSides, side, error));
  EXPECT_EQ(side, kRight);
  EXPECT_FALSE(ParseEnumValue("sdright", kSides, side, error));  // names are exact
  EXPECT_EQ(error, "unknown value \"sdright\"");
  EXPECT_EQ(side, kRight);
}

// ---- The wizard window's description ----

class TWizardWindow : public TForm {
 public:
  TWizardWindow() : TForm("MainForm") {}
  const char* KindName() const override { return "TMainForm"; }
};

// The controls the wizard looks up by name, and the kind it takes each one for. A control of
// another kind, or missing, stops the wizard before its window shows.
struct TWizardControl {
  const char* name;
  const char* kind;
};

const TWizardControl kWizardControls[] = {
    {"TopPan", TPanel::kKindName},        {"TopLbl", TLabel::kKindName},    {"LftPan", TPanel::kKindName},
    {"LogoImg", TImage::kKindName},       {"LftBvl", TBevel::kKindName},    {"WPan", TPanel::kKindName},
    {"WelLbl", TLabel::kKindName},        {"LngLbl", TLabel::kKindName},    {"LngBx", TComboBox::kKindName},
    {"LPan", TPanel::kKindName},          {"LicMemo", TMemo::kKindName},    {"LicBx", TCheckBox::kKindName},
    {"DPan", TPanel::kKindName},          {"DstEdt", TEdit::kKindName},     {"BwsBtn", TButton::kKindName},
    {"PortBx", TCheckBox::kKindName},     {"PortIBtn", TButton::kKindName}, {"ScopeLbl", TLabel::kKindName},
    {"ElevBtn", TButton::kKindName},      {"SPan", TPanel::kKindName},      {"StartLbl", TLabel::kKindName},
    {"Inst2AllBx", TCheckBox::kKindName}, {"DskBx", TCheckBox::kKindName},  {"IPan", TPanel::kKindName},
    {"FPan", TPanel::kKindName},          {"FinLbl", TLabel::kKindName},    {"FinBx", TCheckBox::kKindName},
    {"BtmBvlPan", TPanel::kKindName},     {"BtmBvl", TBevel::kKindName},    {"BtmPan", TPanel::kKindName},
    {"BBtn", TButton::kKindName},         {"NBtn", TButton::kKindName},     {"CBtn", TButton::kKindName},
};

// The handlers the wizard offers the description.
const char* const kWizardHandlers[] = {"BNClk", "CClk", "BwsClk", "PortIClk", "ElevClk"};

// The page panels after the welcome page's have no place of their own in the description: the
// wizard gives each the welcome page's when it lays the window out.
const char* const kLaterPagePanels[] = {"LPan", "DPan", "SPan", "IPan", "FPan"};

// Every control of a window, depth first, children in order, ready to be changed.
void CollectInOrder(TControl& control, std::vector<TControl*>& out) {
  for (const auto& child : control.Children()) {
    out.push_back(child.get());
    CollectInOrder(*child, out);
  }
}

class WizardDescriptionTest : public FormLoaderTest {
 protected:
  void SetUp() override {
    FormLoaderTest::SetUp();
    std::string description;
    ASSERT_TRUE(ReadWholeFileForTest(Utf8ToWide(TEST_MAIN_FORM), description)) << TEST_MAIN_FORM;
    for (const char* handler : kWizardHandlers) {
      handlers_[handler] = [this, handler](TControl* sender) {
        calls_.push_back(std::string(handler) + " by " + sender->Name());
      };
    }
    LoadForm(form_, description, handlers_);
    CollectInOrder(form_, controls_);
  }

  TWizardWindow form_;
  TEventHandlers handlers_;
  std::vector<std::string> calls_;
  std::vector<TControl*> controls_;
};

TEST_F(WizardDescriptionTest, HoldsEveryControlAsTheKindTheWizardLooksFor) {
  for (const TWizardControl& wanted : kWizardControls) {
    const TControl* control = form_.FindDescendant(wanted.name);
    ASSERT_NE(control, nullptr) << wanted.name;
    EXPECT_STREQ(control->KindName(), wanted.kind) << wanted.name;
  }
  // And nothing the wizard does not know of: it would never get a text or a place.
  for (const TControl* control : controls_) {
    const auto known = std::find_if(std::begin(kWizardControls), std::end(kWizardControls),
                                    [&](const TWizardControl& wanted) { return control->Name() == wanted.name; });
    EXPECT_NE(known, std::end(kWizardControls)) << control->Name() << " is not a control of the wizard";
  }
}

TEST_F(WizardDescriptionTest, EveryControlLiesInsideItsParent) {
  const TBounds welcomePage = form_.Control<TPanel>("WPan").Bounds();
  for (const char* name : kLaterPagePanels) form_.Control<TPanel>(name).SetBounds(welcomePage);

  ASSERT_GT(form_.ClientWidth(), 0);
  ASSERT_GT(form_.ClientHeight(), 0);
  for (const TControl* control : controls_) {
    const TControl* parent = control->Parent();
    const bool inWindow = parent == &form_;
    const int parentWidth = inWindow ? form_.ClientWidth() : parent->Width();
    const int parentHeight = inWindow ? form_.ClientHeight() : parent->Height();
    const TBounds b = control->Bounds();
    SCOPED_TRACE(control->Name() + " in " + parent->Name());
    EXPECT_GE(b.Left, 0);
    EXPECT_GE(b.Top, 0);
    EXPECT_GE(b.Width, 0);
    EXPECT_GE(b.Height, 0);
    EXPECT_LE(b.Left + b.Width, parentWidth);
    EXPECT_LE(b.Top + b.Height, parentHeight);
  }
}

TEST_F(WizardDescriptionTest, BindsEveryButtonToAHandlerTheWizardOffers) {
  // The loader binds only names it was given, so every bound event reaches one of them.
  for (TControl* control : controls_) {
    TNotifyEvent* onClick = control->EventSlot("OnClick");
    const bool isButton = std::string_view(control->KindName()) == TButton::kKindName;
    if (onClick == nullptr || !*onClick) {
      EXPECT_FALSE(isButton) << control->Name() << " does nothing when pressed";
      continue;
    }
    calls_.clear();
    (*onClick)(control);
    ASSERT_EQ(calls_.size(), 1u) << control->Name();
    EXPECT_TRUE(calls_[0].ends_with(" by " + control->Name())) << calls_[0];
  }
}

TEST_F(WizardDescriptionTest, IsAFixedDialogCentredOnTheScreen) {
  EXPECT_EQ(form_.BorderStyle(), bsSingle);
  EXPECT_TRUE(form_.SystemMenu());
  EXPECT_FALSE(form_.MinimizeBox());
  EXPECT_FALSE(form_.MaximizeBox());
  EXPECT_EQ(form_.Position(), poScreenCenter);
  // The caption and every other text come from the text table later.
  EXPECT_TRUE(form_.Caption().empty());
}

TEST_F(WizardDescriptionTest, EnterPressesNextAndEscapePressesCancel) {
  std::vector<std::string> defaults, cancels;
  for (const TControl* control : controls_) {
    const auto* button = dynamic_cast<const TButton*>(control);
    if (button != nullptr && button->Default()) defaults.push_back(button->Name());
    if (button != nullptr && button->Cancel()) cancels.push_back(button->Name());
  }
  EXPECT_EQ(defaults, std::vector<std::string>{"NBtn"});
  EXPECT_EQ(cancels, std::vector<std::string>{"CBtn"});
}

TEST_F(WizardDescriptionTest, TabsFromBackToNextToCancel) {
  // The tab order is the order of creation among the buttons of the row; they also stand left
  // to right in that order, apart from each other.
  const TControl* buttons[] = {form_.FindDescendant("BBtn"), form_.FindDescendant("NBtn"),
                               form_.FindDescendant("CBtn")};
  ASSERT_TRUE(buttons[0] && buttons[1] && buttons[2]);
  const TControl* row = buttons[0]->Parent();
  const auto placeInRow = [row](const TControl* button) {
    const auto& children = row->Children();
    return std::find_if(children.begin(), children.end(), [&](const auto& child) { return child.get() == button; }) -
           children.begin();
  };
  for (std::size_t i = 1; i < std::size(buttons); ++i) {
    SCOPED_TRACE(buttons[i - 1]->Name() + " before " + buttons[i]->Name());
    ASSERT_EQ(buttons[i]->Parent(), row);
    EXPECT_LT(placeInRow(buttons[i - 1]), placeInRow(buttons[i]));
    EXPECT_LE(buttons[i - 1]->Left() + buttons[i - 1]->Width(), buttons[i]->Left());
  }
}

}  // namespace
