// The controls' windows under Wine: a change made before the window exists or after gives the
// same window; what the user does in a window flows back into the control; the Tab order; the
// message fonts; the scaling of a form; an error escaping a handler is reported and goes no
// further.
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/message_fonts.h"
#include "toolkit/panel.h"
#include "toolkit/window_procedure.h"

namespace {

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// What another program (a screen reader, an automation tool) can read of a control's window.
struct TWindowState {
  std::wstring Text;
  bool Visible;  // the window's own flag
  bool Enabled;
  RECT Place;  // in its parent's client area
  LRESULT Check;
  bool ReadOnly;
  std::vector<std::wstring> Items;
  LRESULT Selected;

  bool operator==(const TWindowState& other) const {
    return Text == other.Text && Visible == other.Visible && Enabled == other.Enabled &&
           EqualRect(&Place, &other.Place) && Check == other.Check && ReadOnly == other.ReadOnly &&
           Items == other.Items && Selected == other.Selected;
  }
};

TWindowState ReadWindow(HWND window) {
  TWindowState state{};
  state.Text = TextOf(window);
  state.Visible = (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
  state.Enabled = IsWindowEnabled(window) != FALSE;
  GetWindowRect(window, &state.Place);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&state.Place), 2);
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  const std::wstring kind = className;
  if (kind == L"Button") state.Check = SendMessageW(window, BM_GETCHECK, 0, 0);
  if (kind == L"Edit") state.ReadOnly = (GetWindowLongW(window, GWL_STYLE) & ES_READONLY) != 0;
  if (kind == L"ComboBox") {
    const auto count = static_cast<int>(SendMessageW(window, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t item[128] = {};
      SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
      state.Items.push_back(item);
    }
    state.Selected = SendMessageW(window, CB_GETCURSEL, 0, 0);
  }
  return state;
}

// What a standard control tells its parent when the user acts on it (a click reaches a button
// as this notification; the mouse itself is left to the end-to-end tests).
void Notify(const TControl& control, WORD code) {
  SendMessageW(GetParent(control.Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control.Handle()), code),
               reinterpret_cast<LPARAM>(control.Handle()));
}

// A form of 300 × 200 holding one panel that holds the control under test.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm>("Fenetre");
    form_->SetClientWidth(300);
    form_->SetClientHeight(200);
    auto panel = std::make_unique<TPanel>("Pan");
    panel->SetBounds({0, 0, 300, 200});
    panel_ = panel.get();
    form_->InsertChild(std::move(panel));
  }
  void TearDown() override { form_.reset(); }

  template <class T>
  T& Add(const std::string& name) {
    auto control = std::make_unique<T>(name);
    T& added = *control;
    panel_->InsertChild(std::move(control));
    return added;
  }

  std::unique_ptr<TForm> form_;
  TPanel* panel_ = nullptr;
};

struct TChangeCase {
  const char* label;
  std::function<TControl&(WindowTest&, std::unique_ptr<TForm>&, TPanel&)> make;
  std::function<void(TControl&)> change;
};

template <class T>
TChangeCase Case(const char* label, std::function<void(T&)> change) {
  return {label,
          [](WindowTest&, std::unique_ptr<TForm>&, TPanel& panel) -> TControl& {
            auto control = std::make_unique<T>("C");
            T& made = *control;
            panel.InsertChild(std::move(control));
            return made;
          },
          [change](TControl& control) { change(static_cast<T&>(control)); }};
}

TEST_F(WindowTest, AChangeBeforeOrAfterTheWindowExistsGivesTheSameWindow) {
  const TChangeCase cases[] = {
      Case<TLabel>("label caption and place",
                   [](TLabel& c) {
                     c.SetAutoSize(false);
                     c.SetBounds({5, 6, 120, 30});
                     c.SetCaption(L"Cr\u00E9er un &raccourci");
                   }),
      Case<TButton>("button hidden and disabled",
                    [](TButton& c) {
                      c.SetBounds({10, 150, 85, 22});
                      c.SetCaption(L"&Suite >");
                      c.SetVisible(false);
                      c.SetEnabled(false);
                    }),
      Case<TCheckBox>("check box ticked",
                      [](TCheckBox& c) {
                        c.SetCaption(L"J'&accepte");
                        c.SetChecked(true);
                      }),
      Case<TEdit>("edit box text and read-only",
                  [](TEdit& c) {
                    c.SetText(L"C:\\Program Files\\Corvelle");
                    c.SetReadOnly(true);
                  }),
      Case<TMemo>("memo text read-only",
                  [](TMemo& c) {
                    c.SetText(L"Contrat\r\nArticle 1");
                    c.SetReadOnly(true);
                  }),
      Case<TComboBox>("combo box items and choice",
                      [](TComboBox& c) {
                        c.SetStyle(csDropDownList);
                        c.SetItems({L"Fran\u00E7ais", L"English"});
                        c.SetItemIndex(1);
                      }),
  };
  for (const TChangeCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Before: the state is set, then the window is made.
    SetUp();
    TControl& before = c.make(*this, form_, *panel_);
    c.change(before);
    form_->CreateHandle(nullptr);
    ASSERT_NE(before.Handle(), nullptr);
    const TWindowState made = ReadWindow(before.Handle());
    TearDown();

    // After: the window is made, then the state is set.
    SetUp();
    TControl& after = c.make(*this, form_, *panel_);
    form_->CreateHandle(nullptr);
    c.change(after);
    const TWindowState changed = ReadWindow(after.Handle());
    TearDown();

    EXPECT_TRUE(made == changed) << "text before: " << made.Text.size() << ", after: " << changed.Text.size();
  }
}

TEST_F(WindowTest, WhatTheUserDoesFlowsBackWithoutEchoing) {
  TEdit& edit = Add<TEdit>("DstEdt");
  TMemo& memo = Add<TMemo>("LicMemo");
  TCheckBox& box = Add<TCheckBox>("PortBx");
  TComboBox& combo = Add<TComboBox>("LngBx");
  combo.SetStyle(csDropDownList);
  combo.SetItems({L"Fran\u00E7ais", L"English"});
  int changes = 0;
  box.OnChange = [&](TControl*) { ++changes; };
  form_->CreateHandle(nullptr);
  form_->SetVisible(true);

  // Typing: the window of each text box tells its parent, the control takes the text.
  SetWindowTextW(edit.Handle(), L"D:\\Outils");
  EXPECT_EQ(edit.Text(), L"D:\\Outils");
  // A box of many lines reports no change of a text set from outside, only what is typed or
  // pasted into it.
  SendMessageW(memo.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Contrat\r\nArticle 1"));
  EXPECT_EQ(memo.Text(), L"Contrat\r\nArticle 1");

  // A click on the check box toggles the control once, and the window shows it.
  Notify(box, BN_CLICKED);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(SendMessageW(box.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  Notify(box, BN_CLICKED);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(changes, 2);

  // A choice in the list, as the list reports it to the parent.
  SendMessageW(combo.Handle(), CB_SETCURSEL, 1, 0);
  Notify(combo, CBN_SELCHANGE);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.Text(), L"English");
}

TEST_F(WindowTest, TabGoesThroughTheControlsInTheOrderOfTheDescription) {
  TEdit& first = Add<TEdit>("DstEdt");
  TLabel& label = Add<TLabel>("Lbl");
  TButton& hidden = Add<TButton>("Hidden");
  TCheckBox& box = Add<TCheckBox>("PortBx");
  TButton& disabled = Add<TButton>("Disabled");
  TButton& last = Add<TButton>("NBtn");
  hidden.SetVisible(false);
  disabled.SetEnabled(false);
  (void)label;
  EXPECT_EQ(form_->NextTabStop(nullptr, false), nullptr);  // nothing can take the focus yet
  form_->CreateHandle(nullptr);
  form_->SetVisible(true);

  EXPECT_EQ(form_->NextTabStop(nullptr, false), &first);
  EXPECT_EQ(form_->NextTabStop(&first, false), &box);
  EXPECT_EQ(form_->NextTabStop(&box, false), &last);
  EXPECT_EQ(form_->NextTabStop(&last, false), &first);  // round again
  EXPECT_EQ(form_->NextTabStop(&first, true), &last);
  EXPECT_EQ(form_->NextTabStop(&last, true), &box);
  // A control inside a hidden panel is passed over.
  panel_->SetVisible(false);
  EXPECT_EQ(form_->NextTabStop(nullptr, false), nullptr);
}

TEST_F(WindowTest, EnterAndEscapePressTheDefaultAndTheCancelButtonWhereverTheFocusIs) {
  TEdit& edit = Add<TEdit>("DstEdt");
  TButton& back = Add<TButton>("BBtn");
  TButton& next = Add<TButton>("NBtn");
  TButton& cancel = Add<TButton>("CBtn");
  next.SetDefault(true);
  cancel.SetCancel(true);
  std::vector<std::string> pressed;
  for (TButton* button : {&back, &next, &cancel}) {
    button->OnClick = [&pressed](TControl* sender) { pressed.push_back(sender->Name()); };
  }
  form_->CreateHandle(nullptr);
  form_->SetVisible(true);
  edit.SetFocus();
  // Enter and Escape reach the window as the dialog keys report them.
  const auto key = [this](int id) { SendMessageW(form_->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); };

  key(IDOK);
  key(IDCANCEL);
  EXPECT_EQ(pressed, (std::vector<std::string>{"NBtn", "CBtn"}));
  EXPECT_EQ(SendMessageW(form_->Handle(), DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));

  // A default button that cannot be pressed is passed over, not replaced by another.
  pressed.clear();
  next.SetEnabled(false);
  key(IDOK);
  cancel.SetVisible(false);
  key(IDCANCEL);
  EXPECT_TRUE(pressed.empty());

  // Without a default button, Enter presses nothing and the window says it has none.
  next.SetDefault(false);
  next.SetEnabled(true);
  key(IDOK);
  EXPECT_TRUE(pressed.empty());
  EXPECT_EQ(SendMessageW(form_->Handle(), DM_GETDEFID, 0, 0), 0);
}

TEST_F(WindowTest, TabSelectsTheWholeTextOfTheTextBoxItComesTo) {
  TButton& first = Add<TButton>("BwsBtn");
  TEdit& edit = Add<TEdit>("DstEdt");
  TMemo& memo = Add<TMemo>("LicMemo");
  TButton& cancel = Add<TButton>("CBtn");
  edit.SetText(L"C:\\Program Files\\Corvelle");
  memo.SetText(L"Contrat\r\nArticle 1");
  cancel.SetCancel(true);
  cancel.SetModalResult(kModalResultCancel);
  // What each box had selected when the focus came to it, read before the next key.
  std::vector<DWORD> selections;
  const auto selection = [](const TControl& box) {
    DWORD start = 0, end = 0;
    SendMessageW(box.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return MAKELONG(start, end);
  };
  cancel.OnClick = [&](TControl*) {
    selections.push_back(selection(edit));
    selections.push_back(selection(memo));
  };
  form_->CreateHandle(nullptr);
  // The focus starts on the first control; two Tabs go through the edit box to the memo, then
  // Escape ends the window (and Alt+F4 ends it should Escape not).
  for (const MSG& message :
       {MSG{first.Handle(), WM_KEYDOWN, VK_TAB, 0, 0, {}}, MSG{edit.Handle(), WM_KEYDOWN, VK_TAB, 0, 0, {}},
        MSG{form_->Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0, 0, {}},
        MSG{form_->Handle(), WM_CLOSE, 0, 0, 0, {}}}) {
    PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
  }
  EXPECT_EQ(form_->ShowModal(), kModalResultCancel);
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections[0], MAKELONG(0, edit.Text().size()));
  EXPECT_EQ(selections[1], MAKELONG(0, memo.Text().size()));
}

// The font a window was given, as the system describes it.
LOGFONTW FontOf(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  return description;
}

TEST_F(WindowTest, ControlsDrawInTheSystemsMessageFontATitleInItsBoldVariant) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const HFONT regular = MessageFont();
  const HFONT bold = BoldMessageFont();
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(MessageFont(), regular);  // made once, shared by every window
  EXPECT_EQ(BoldMessageFont(), bold);
  for (const HFONT font : {regular, bold}) {
    const LOGFONTW description = FontOf(font);
    EXPECT_STREQ(description.lfFaceName, metrics.lfMessageFont.lfFaceName);
    EXPECT_EQ(description.lfHeight, metrics.lfMessageFont.lfHeight);
    EXPECT_EQ(description.lfWeight, font == bold ? FW_BOLD : metrics.lfMessageFont.lfWeight);
  }

  TLabel& title = Add<TLabel>("TopLbl");
  title.SetFontBold(true);
  const std::vector<TControl*> plain = {&Add<TLabel>("WelLbl"),   &Add<TEdit>("DstEdt"),    &Add<TMemo>("LicMemo"),
                                        &Add<TComboBox>("LngBx"), &Add<TCheckBox>("LicBx"), &Add<TButton>("NBtn")};
  form_->CreateHandle(nullptr);
  const auto fontOf = [](const TControl& control) {
    return reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
  };
  for (const TControl* control : plain) EXPECT_EQ(fontOf(*control), regular) << control->Name();
  EXPECT_EQ(fontOf(title), bold);
  title.SetFontBold(false);
  EXPECT_EQ(fontOf(title), regular);
}

TEST_F(WindowTest, AScaledFormHasItsClientAreaAndControlsScaled) {
  TButton& button = Add<TButton>("NBtn");
  button.SetBounds({295, 12, 85, 22});
  form_->ScaleBy(20, 13);
  EXPECT_EQ(form_->ClientWidth(), 462);
  EXPECT_EQ(form_->ClientHeight(), 308);
  EXPECT_EQ(button.Bounds(), (TBounds{454, 18, 131, 34}));
  form_->CreateHandle(nullptr);
  RECT client;
  GetClientRect(form_->Handle(), &client);
  EXPECT_EQ(client.right, 462);
  EXPECT_EQ(client.bottom, 308);
  RECT place;
  GetWindowRect(button.Handle(), &place);
  MapWindowPoints(nullptr, panel_->Handle(), reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, 454);
  EXPECT_EQ(place.right - place.left, 131);
}

TEST_F(WindowTest, AnErrorEscapingAHandlerIsReportedAndGoesNoFurther) {
  TButton& button = Add<TButton>("BBtn");
  button.OnClick = [](TControl*) { throw std::runtime_error("Update.log illisible"); };
  std::vector<std::string> reported;
  const TErrorReport previous =
      SetErrorReport([&](const std::exception* error) { reported.push_back(error != nullptr ? error->what() : "?"); });
  form_->CreateHandle(nullptr);
  form_->SetVisible(true);
  Notify(button, BN_CLICKED);
  SetErrorReport(previous);
  EXPECT_EQ(reported, std::vector<std::string>{"Update.log illisible"});
}

}  // namespace
