// The window description's reading: the items and properties with their lines, and the first fault of form.
#include "toolkit/form_description.h"

#include <gtest/gtest.h>

namespace {

TEST(FormDescriptionTest, GivesTheItemsAndTheirPropertiesWithTheirLines) {
  const TFormDescription read = ReadFormDescription({
      "Win: TForm",
      "# the window's own size",
      "\tClientWidth = 492  ",
      "",
      "Pan:TPanel   in   Win",
      "  Caption = \"Suivant \\\"&>\\\"\"",
      "  OnClick=BNClk",
  });
  ASSERT_FALSE(read.Error.has_value());
  ASSERT_EQ(read.Items.size(), 2u);
  const TFormItem& window = read.Items[0];
  EXPECT_EQ(window.Line, 1u);
  EXPECT_EQ(window.Name, "Win");
  EXPECT_EQ(window.Kind, "TForm");
  EXPECT_EQ(window.Parent, "");
  ASSERT_EQ(window.Properties.size(), 1u);
  EXPECT_EQ(window.Properties[0].Line, 3u);
  EXPECT_EQ(window.Properties[0].Name, "ClientWidth");
  EXPECT_EQ(window.Properties[0].Value, "492");
  const TFormItem& panel = read.Items[1];
  EXPECT_EQ(panel.Line, 5u);
  EXPECT_EQ(panel.Name, "Pan");
  EXPECT_EQ(panel.Kind, "TPanel");
  EXPECT_EQ(panel.Parent, "Win");
  ASSERT_EQ(panel.Properties.size(), 2u);
  EXPECT_EQ(panel.Properties[0].Value, "\"Suivant \\\"&>\\\"\"");  // as written: the control reads it
  EXPECT_EQ(panel.Properties[1].Line, 7u);
  EXPECT_EQ(panel.Properties[1].Name, "OnClick");
  EXPECT_EQ(panel.Properties[1].Value, "BNClk");
}

// The reading stops at the first fault and keeps what came before it.
TEST(FormDescriptionTest, StopsAtTheFirstFaultKeepingWhatCameBefore) {
  const struct {
    const char* label;
    std::vector<std::string> lines;
    std::size_t items;       // items read before the fault
    std::size_t properties;  // properties of the last of them
    TFormDescriptionError error;
  } cases[] = {
      {"nothing", {}, 0, 0, {0, "", "", "the description holds no window"}},
      {"comments only", {"# a", "  ", "\t# b"}, 0, 0, {0, "", "", "the description holds no window"}},
      {"a property first", {"# a", "  Left = 1"}, 0, 0, {2, "", "Left", "property line before any control"}},
      {"the window with a parent",
       {"Win: TForm in Desk"},
       0,
       0,
       {1, "Win", "", "the first item is the window itself and has no parent"}},
      {"a control without a parent",
       {"Win: TForm", "  Left = 1", "Pan: TPanel"},
       1,
       1,
       {3, "Pan", "", "a control needs a parent: \"NAME: KIND in PARENT\""}},
      {"no colon",
       {"Win: TForm", "Pan TPanel in Win"},
       1,
       0,
       {2, "", "", "expected \"NAME: KIND in PARENT\" or an indented property line: Pan TPanel in Win"}},
      {"a kind that is no identifier",
       {"Win: TForm", "Pan: T-Panel in Win"},
       1,
       0,
       {2, "Pan", "", "expected \"NAME: KIND in PARENT\": Pan: T-Panel in Win"}},
      {"no equals sign",
       {"Win: TForm", "  Left 1", "Pan: TPanel in Win"},
       1,
       0,
       {2, "Win", "Left 1", "expected \"PROPERTY = VALUE\": Left 1"}},
      {"no value",
       {"Win: TForm", "Pan: TPanel in Win", "  Top = 2", "  Left =  "},
       2,
       1,
       {4, "Pan", "Left", "no value"}},
      {"set twice", {"Win: TForm", "  Left = 1", "  Left = 2"}, 1, 1, {3, "Win", "Left", "set twice"}},
  };
  for (const auto& c : cases) {
    const TFormDescription read = ReadFormDescription(c.lines);
    ASSERT_TRUE(read.Error.has_value()) << c.label;
    EXPECT_EQ(read.Error->Line, c.error.Line) << c.label;
    EXPECT_EQ(read.Error->Control, c.error.Control) << c.label;
    EXPECT_EQ(read.Error->Property, c.error.Property) << c.label;
    EXPECT_EQ(read.Error->Reason, c.error.Reason) << c.label;
    ASSERT_EQ(read.Items.size(), c.items) << c.label;
    if (c.items != 0) {
      EXPECT_EQ(read.Items.back().Properties.size(), c.properties) << c.label;
    }
  }
}

}  // namespace
