// Message boxes: the style for a kind and a set of buttons, the answer for what Windows returns.
#include "texts/message_box.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/test_folder.h"
#include "toolkit/application.h"

namespace {

TEST(MessageBoxTest, StyleFollowsKindAndExactButtonSet) {
  const struct {
    int kind;
    TMessageButtons buttons;
    unsigned style;
  } cases[] = {
      {mkError, {mbAbort, mbRetry, mbIgnore}, MB_ICONERROR | MB_ABORTRETRYIGNORE | MB_TASKMODAL},
      {mkInformation, {mbOK}, MB_ICONINFORMATION | MB_OK | MB_TASKMODAL},
      {mkQuestion, {mbYes, mbNo}, MB_ICONQUESTION | MB_YESNO | MB_TASKMODAL},
      // Any kind the setup does not define shows the error icon.
      {3, {mbOK}, MB_ICONERROR | MB_TASKMODAL},
      {255, {mbYes, mbNo}, MB_ICONERROR | MB_YESNO | MB_TASKMODAL},
      // Any other set of buttons, the empty one included, shows OK alone.
      {mkInformation, {}, MB_ICONINFORMATION | MB_TASKMODAL},
      {mkQuestion, {mbYes}, MB_ICONQUESTION | MB_TASKMODAL},
      {mkError, {mbAbort, mbRetry}, MB_ICONERROR | MB_TASKMODAL},
      {mkQuestion, {mbYes, mbNo, mbOK}, MB_ICONQUESTION | MB_TASKMODAL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageBoxStyle(static_cast<TMessageKind>(c.kind), c.buttons), c.style)
        << "kind " << c.kind << ", buttons " << int{c.buttons.Bits()};
  }
}

TEST(MessageBoxTest, ButtonSetsAreBitSets) {
  EXPECT_EQ((TMessageButtons{mbAbort, mbRetry, mbIgnore}.Bits()), 56);
  EXPECT_EQ((TMessageButtons{mbYes, mbNo}.Bits()), 3);
  EXPECT_EQ((TMessageButtons{mbOK}.Bits()), 4);
  EXPECT_EQ((TMessageButtons{mbNo, mbYes, mbYes}), (TMessageButtons{mbYes, mbNo}));
  EXPECT_TRUE((TMessageButtons{mbRetry}.Contains(mbRetry)));
  EXPECT_FALSE((TMessageButtons{mbRetry}.Contains(mbAbort)));
}

TEST(MessageBoxTest, AnswerReducesWhatWindowsReturned) {
  const struct {
    int returned;
    TMessageResult answer;
  } cases[] = {
      {IDABORT, kResultAbort}, {IDRETRY, kResultRetry}, {IDIGNORE, kResultIgnore}, {IDYES, kResultYes},
      {IDNO, kResultNo},       {IDOK, kResultOK},       {IDCANCEL, kResultOK},     {0, kResultOK},
      {IDCLOSE, kResultOK},    {IDTRYAGAIN, kResultOK},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBoxResult(c.returned), c.answer) << c.returned;
}

TEST(MessageBoxTest, BoxesHaveNoOwnerBeforeTheApplicationExists) { EXPECT_EQ(ApplicationOwnerWindow(), nullptr); }

class MessageAnswererTest : public testing::Test {
 protected:
  void TearDown() override { SetMessageAnswerer(nullptr); }
};

TEST_F(MessageAnswererTest, AnAnswererStandsInForThePerson) {
  std::string asked;
  TMessageButtons offered;
  SetMessageAnswerer([&](std::string_view text, TMessageKind kind, TMessageButtons buttons) -> TMessageResult {
    asked = std::string(text);
    offered = buttons;
    return kind == mkError ? kResultIgnore : kResultYes;
  });
  EXPECT_EQ(ShowMessageBox("Fichier verrouill\xC3\xA9", mkError, {mbAbort, mbRetry, mbIgnore}), kResultIgnore);
  EXPECT_EQ(asked, "Fichier verrouill\xC3\xA9");
  EXPECT_EQ(offered, (TMessageButtons{mbAbort, mbRetry, mbIgnore}));
  EXPECT_EQ(ShowMessageBox("?", mkQuestion, {mbYes, mbNo}), kResultYes);
}

}  // namespace
