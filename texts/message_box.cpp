// The one way the setup shows a message to the user and reads the answer.
#include "texts/message_box.h"

#include <windows.h>

#include <utility>

#include "base/utf_text.h"
#include "texts/ui_texts.h"
#include "toolkit/application.h"

unsigned MessageBoxStyle(TMessageKind kind, TMessageButtons buttons) {
  unsigned icon = MB_ICONERROR;  // also for any kind the setup does not define
  if (kind == mkInformation) icon = MB_ICONINFORMATION;
  if (kind == mkQuestion) icon = MB_ICONQUESTION;

  unsigned buttonStyle = MB_OK;  // also for any set other than the two below
  if (buttons == TMessageButtons{mbAbort, mbRetry, mbIgnore}) buttonStyle = MB_ABORTRETRYIGNORE;
  if (buttons == TMessageButtons{mbYes, mbNo}) buttonStyle = MB_YESNO;

  return icon | buttonStyle | MB_TASKMODAL;
}

TMessageResult MessageBoxResult(int windowsResult) {
  switch (windowsResult) {
    case IDABORT:
      return kResultAbort;
    case IDRETRY:
      return kResultRetry;
    case IDIGNORE:
      return kResultIgnore;
    case IDYES:
      return kResultYes;
    case IDNO:
      return kResultNo;
    default:
      return kResultOK;
  }
}

namespace {

TMessageAnswerer& Answerer() {
  static TMessageAnswerer answerer;
  return answerer;
}

}  // namespace

TMessageAnswerer SetMessageAnswerer(TMessageAnswerer answerer) {
  std::swap(Answerer(), answerer);
  return answerer;
}

TMessageResult ShowMessageBox(std::string_view text, TMessageKind kind, TMessageButtons buttons) {
  return ShowMessageBox(SetupTitle[CurrentLanguage], text, kind, buttons);
}

TMessageResult ShowMessageBox(std::string_view caption, std::string_view text, TMessageKind kind,
                              TMessageButtons buttons) {
  if (Answerer()) return Answerer()(text, kind, buttons);
  const std::wstring message = Utf8ToWide(text);
  const std::wstring title = Utf8ToWide(caption);
  const int answer =
      MessageBoxW(ApplicationOwnerWindow(), message.c_str(), title.c_str(), MessageBoxStyle(kind, buttons));
  return MessageBoxResult(answer);
}
