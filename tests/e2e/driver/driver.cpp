// The end-to-end tests' hands on the setup: finds, reads and clicks controls, answers message boxes, reads shortcuts.
//
// Usage (run under wine64 in the prefix where the setup runs):
//
//   ui_driver wait-window --title TEXT [--class CLASS] [--timeout SECONDS]
//       Waits until a top-level window with exactly that title (and class) exists, shown or
//       not, and prints "window: 0x...".
//   ui_driver list-windows --title TEXT [--class CLASS]
//       Prints "window: 0x..." for every such top-level window there is now, then "count: N".
//       Never waits; exit code 0 even for none.
//   ui_driver message-box --title TEXT --answer BUTTON [--timeout SECONDS]
//       Waits for a shown message box (class #32770) with that caption and prints
//         text: THE MESSAGE
//         buttons: OK Cancel ...        (its shown buttons, in the order of their IDs)
//         icon: error|warning|information|question|none|unknown
//                                       (unknown: an icon whose kind cannot be read, as under Wine)
//       then clicks BUTTON (OK, Cancel, Abort, Retry, Ignore, Yes or No) and prints
//       "answered: BUTTON". A box without that button is left alone (exit code 1).
//   ui_driver click WINDOW CONTROL [--timeout SECONDS]
//       Clicks the control (BM_CLICK). Prints "clicked: done" once the click has been handled,
//       or "clicked: pending" when it is still being handled after a second: a click that
//       opens a modal window (a message box, a dialog) returns only when that window closes.
//   ui_driver set-text WINDOW CONTROL --text TEXT [--timeout SECONDS]
//       Puts TEXT in the control in place of its text, as a person typing it over would
//       (WM_SETTEXT: an edit box then tells its window that its text changed), and prints
//       "text: ..." as the control holds it afterwards.
//   ui_driver get-text WINDOW [CONTROL] [--timeout SECONDS]
//       Prints "text: ..." of the control, or of the window itself without CONTROL.
//   ui_driver is-checked WINDOW CONTROL [--timeout SECONDS]
//       Prints "checked: yes|no|indeterminate" (BM_GETCHECK).
//   ui_driver get-state WINDOW CONTROL [--timeout SECONDS]
//       Prints "class:", "text:", "enabled: yes|no", "visible: yes|no" and, for a button,
//       "checked: ...". "visible" is the control's own flag, whatever its parents show. A
//       progress bar (msctls_progress32) adds "range: MIN MAX" and "position: N" (PBM_GETRANGE,
//       PBM_GETPOS). Last comes "parent: 0x...", the window holding the control, whose own
//       controls list-controls --window lists.
//   ui_driver list-controls WINDOW [--timeout SECONDS]
//       Prints one line per descendant control: "control: 0xHWND id=N class=CLASS enabled=yes
//       visible=yes shown=yes text=TEXT", parents before their children, siblings from the top
//       of their Z order down (the tab order). "shown" says whether the user can see it: it and
//       all its parents are visible (IsWindowVisible).
//
//   ui_driver window-info WINDOW [--timeout SECONDS]
//       Prints what the title bar and the taskbar show of the window:
//         window: 0x...                 class: ...          title: ...
//         client: WIDTH HEIGHT          (its client area in pixels)
//         border: fixed|sizeable|none   title-bar: yes|no   system-menu: yes|no
//         minimize-box: yes|no          maximize-box: yes|no
//         shown: yes|no                 enabled: yes|no     (no while a modal window is above it)
//         big-icon: yes|no|unknown      (WM_GETICON ICON_BIG, else the class's; unknown when
//                                       neither can be read, as under Wine)
//         owner: 0x...|none             owner-title: ...    owner-big-icon: yes|no|unknown
//         screen: WIDTH HEIGHT          (the primary screen)
//         centre-offset: DX DY          (the window's centre less the screen's, in whole pixels)
//   ui_driver press-key WINDOW KEY [--shift] [--alt] [--timeout SECONDS]
//       Presses KEY (Tab, Return, Escape, Space, or a letter or digit) the way the keyboard
//       does: its key-down and key-up messages are posted to the control that has the keyboard
//       focus in the window's thread (with --alt as system keys, the Alt key held), with Shift
//       held in that thread's keyboard state for --shift. Prints "pressed: done" once the
//       thread has handled the key, or "pressed: pending" when it is still busy with it at the
//       end of the time limit: a key that opens a modal window (a message box) counts as
//       handled once that window waits for the user.
//   ui_driver get-focus WINDOW [--timeout SECONDS]
//       Prints the control that has the keyboard focus in the window's thread: "focus: 0x...",
//       "root: 0x..." (its top-level window: WINDOW itself, or a message box above it),
//       "class:", "id:" and "text:". Exit code 1 when no window of that thread has it.
//   ui_driver close WINDOW [--timeout SECONDS]
//       Posts what the close box of the title bar sends (WM_SYSCOMMAND SC_CLOSE) and prints
//       "close: posted" without waiting: the window may ask a question first.
//   ui_driver screenshot WINDOW PATH [--timeout SECONDS]
//       Copies the window as the screen shows it (its whole frame, and whatever lies above
//       it) into the 24-bit BMP file PATH (a Windows path) once its drawing has settled, and
//       prints "size: WIDTH HEIGHT". Only meaningful with a display: the null graphics driver
//       has no screen to copy from.
//   ui_driver digit-height
//       Prints "height: N", the height in pixels of the digit zero in the system's message
//       font (SPI_GETNONCLIENTMETRICS, GetTextExtentPoint32W), and "font: FACE", as a
//       program aware of the screen's resolution measures them; window sizes scale by N/13.
//
//   ui_driver read-shortcut PATH
//       Loads the shell link file PATH through IShellLinkW and prints "target: ...",
//       "workdir: ..." and "description: ..." as the link holds them (no resolution).
//   ui_driver special-folder CSIDL
//       Prints "folder: PATH", the special folder with that CSIDL number (decimal or 0x hex) as
//       SHGetFolderPathW gives it for the current user, without creating it.
//
//   WINDOW  is --window-title TEXT [--window-class CLASS], or --window HANDLE (as printed).
//   CONTROL is --control-id ID (decimal or 0x hex), or --control-text TEXT [--control-class
//           CLASS]. A control's text matches exactly, or once its mnemonic ampersands are taken
//           out ("Suite >" finds "&Suite >"). The first match in the window's tree is taken.
//   --timeout bounds every wait (default 30 seconds, fractions allowed); the driver polls every
//   50 ms, so a window that is still being made is found as soon as it is there.
//
// Output is UTF-8 on the standard output, one "name: value" line each. Inside a value a
// carriage return is printed as \r and a line feed as \n, so a text stays on one line;
// backslashes stay as they are, so paths read naturally.
// The driver runs aware of the screen's resolution, as the setup does, so that it sees the
// same pixels and the same message font.
// Exit codes: 0 done; 1 not found within the time, or the control or button is not there, or
// the shortcut or the special folder cannot be read, or no control has the focus, or the
// picture cannot be taken or written; 2 wrong usage.

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD kPollMs = 50;
constexpr double kDefaultTimeoutSeconds = 30;
constexpr UINT kMessageWaitMs = 5000;  // a window that does not answer within this is hung
constexpr UINT kClickSettleMs = 1000;
constexpr int kExitDone = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr wchar_t kDialogClass[] = L"#32770";
// Under Windows and Wine the message of a message box is the static control with this ID.
constexpr int kMessageTextId = 0xFFFF;

// --- Output -------------------------------------------------------------------------------

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

// Writes one line to the standard output or error. A console gets UTF-16 (so it shows the
// accents); a pipe or a file, which is what the tests read, gets the UTF-8 bytes unchanged.
void WriteLine(DWORD which, std::wstring_view line) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  const std::wstring withEnd = std::wstring(line) + L"\n";
  DWORD mode = 0, written = 0;
  if (GetConsoleMode(handle, &mode)) {
    WriteConsoleW(handle, withEnd.data(), static_cast<DWORD>(withEnd.size()), &written, nullptr);
    return;
  }
  const std::string bytes = ToUtf8(withEnd);
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void Print(std::wstring_view line) { WriteLine(STD_OUTPUT_HANDLE, line); }

int Complain(int exitCode, std::wstring_view message) {
  WriteLine(STD_ERROR_HANDLE, L"ui_driver: " + std::wstring(message));
  return exitCode;
}

// A value on one line: CR and LF spelled out, everything else as it is.
std::wstring OneLine(std::wstring_view text) {
  std::wstring result;
  for (const wchar_t c : text) {
    if (c == L'\r')
      result += L"\\r";
    else if (c == L'\n')
      result += L"\\n";
    else
      result += c;
  }
  return result;
}

std::wstring HandleText(HWND window) {
  wchar_t buffer[32];
  swprintf(buffer, 32, L"0x%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  return buffer;
}

std::wstring YesNo(bool value) { return value ? L"yes" : L"no"; }

// --- Reading windows ----------------------------------------------------------------------

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

// The text the window holds now, asked through WM_GETTEXT so that controls of another process
// (an edit box being typed into) answer with what they show. A hung window gives "".
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           kMessageWaitMs, &copied))
    return {};
  text.resize(copied < length ? copied : length);
  return text;
}

// The window's own style bit, not its parents': a control hidden on a shown page and a
// control shown on a hidden page read differently, as they are.
bool HasStyle(HWND window, LONG bit) { return (GetWindowLongW(window, GWL_STYLE) & bit) != 0; }

std::wstring WithoutMnemonics(std::wstring_view text) {
  std::wstring result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    result += text[i];
  }
  return result;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Every descendant of `parent`, parents before their children.
std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// --- The command line ---------------------------------------------------------------------

struct TArguments {
  std::wstring Command;
  std::vector<std::wstring> Values;              // plain arguments: read-shortcut PATH, press-key KEY
  std::map<std::wstring, std::wstring> Options;  // "--title" -> "TEXT"; a flag ("--shift") -> ""
  std::wstring Error;                            // empty when the command line is well formed

  bool Has(const std::wstring& name) const { return Options.count(name) != 0; }
  std::wstring Get(const std::wstring& name) const {
    const auto found = Options.find(name);
    return found == Options.end() ? std::wstring() : found->second;
  }
};

TArguments ParseArguments(int argc, wchar_t** argv) {
  TArguments arguments;
  if (argc < 2) {
    arguments.Error = L"no command";
    return arguments;
  }
  arguments.Command = argv[1];
  // The commands that read a file or a folder take one plain argument instead of options.
  if (arguments.Command == L"read-shortcut" || arguments.Command == L"special-folder") {
    if (argc != 3)
      arguments.Error = arguments.Command + L" takes exactly one argument";
    else
      arguments.Values.push_back(argv[2]);
    return arguments;
  }
  // The others take options with a value, flags without one, and the plain arguments of the
  // commands that name a key or a file.
  const bool takesValue = arguments.Command == L"press-key" || arguments.Command == L"screenshot";
  for (int i = 2; i < argc; ++i) {
    const std::wstring name = argv[i];
    if (name == L"--shift" || name == L"--alt") {
      arguments.Options[name] = L"";
    } else if (name.rfind(L"--", 0) == 0 && i + 1 < argc) {
      arguments.Options[name] = argv[++i];
    } else if (takesValue && name.rfind(L"--", 0) != 0 && arguments.Values.empty()) {
      arguments.Values.push_back(name);
    } else {
      arguments.Error = L"expected --option VALUE at \"" + name + L"\"";
      return arguments;
    }
  }
  if (takesValue && arguments.Values.empty()) {
    arguments.Error = arguments.Command + (arguments.Command == L"press-key" ? L" needs KEY" : L" needs PATH");
  }
  return arguments;
}

// The options each command takes; anything else is a mistake in the test, said at once rather
// than ignored.
bool OptionsAllowed(const TArguments& arguments) {
  static const std::map<std::wstring, std::vector<std::wstring>> kAllowed = {
      {L"wait-window", {L"--title", L"--class", L"--timeout"}},
      {L"list-windows", {L"--title", L"--class"}},
      {L"message-box", {L"--title", L"--answer", L"--timeout"}},
      {L"click",
       {L"--window-title", L"--window-class", L"--window", L"--control-id", L"--control-text", L"--control-class",
        L"--timeout"}},
      {L"set-text",
       {L"--window-title", L"--window-class", L"--window", L"--control-id", L"--control-text", L"--control-class",
        L"--text", L"--timeout"}},
      {L"window-info", {L"--window-title", L"--window-class", L"--window", L"--timeout"}},
      {L"press-key", {L"--window-title", L"--window-class", L"--window", L"--timeout", L"--shift", L"--alt"}},
      {L"digit-height", {}},
  };
  const std::wstring& command = arguments.Command;
  // The reading commands take the same options as a click, the window commands the same as
  // window-info.
  const bool readsControls =
      command == L"get-text" || command == L"is-checked" || command == L"get-state" || command == L"list-controls";
  const bool onWindow = command == L"get-focus" || command == L"close" || command == L"screenshot";
  const auto allowed = kAllowed.find(readsControls ? std::wstring(L"click")
                                     : onWindow    ? std::wstring(L"window-info")
                                                   : command);
  if (allowed == kAllowed.end()) return true;  // an unknown command is reported as such
  for (const auto& option : arguments.Options) {
    bool known = false;
    for (const std::wstring& name : allowed->second) known = known || option.first == name;
    if (!known) {
      Complain(kExitUsage, command + L" takes no option " + option.first);
      return false;
    }
  }
  return true;
}

// A whole number written in decimal or with 0x in hexadecimal; nothing when it is not one.
std::optional<unsigned long long> NumberOption(const TArguments& arguments, const std::wstring& name) {
  const std::wstring text = arguments.Get(name);
  wchar_t* end = nullptr;
  const unsigned long long value = wcstoull(text.c_str(), &end, 0);
  if (text.empty() || *end != L'\0') return std::nullopt;
  return value;
}

// The time limit of every wait, in milliseconds.
std::optional<DWORD> TimeoutMs(const TArguments& arguments) {
  if (!arguments.Has(L"--timeout")) return static_cast<DWORD>(kDefaultTimeoutSeconds * 1000);
  const std::wstring text = arguments.Get(L"--timeout");
  wchar_t* end = nullptr;
  const double seconds = wcstod(text.c_str(), &end);
  if (text.empty() || *end != L'\0' || !(seconds >= 0) || seconds > 3600) return std::nullopt;
  return static_cast<DWORD>(seconds * 1000);
}

// Calls `find` every 50 ms until it gives a window or the time is up (then nullptr). `find`
// runs at least once, so a zero time limit looks exactly once.
template <typename TFind>
HWND WaitFor(DWORD timeoutMs, TFind find) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (const HWND window = find()) return window;
    if (GetTickCount64() >= deadline) return nullptr;
    Sleep(kPollMs);
  }
}

// --- Finding windows and controls ---------------------------------------------------------

std::vector<HWND> MatchingTopLevel(const std::wstring& title, const std::optional<std::wstring>& className) {
  std::vector<HWND> matches;
  for (const HWND window : TopLevelWindows()) {
    if (className && ClassOf(window) != *className) continue;
    // The caption as the window manager keeps it: never blocks on a busy window.
    wchar_t buffer[1024] = {};
    InternalGetWindowText(window, buffer, 1024);
    if (title == buffer) matches.push_back(window);
  }
  return matches;
}

std::optional<std::wstring> OptionalOption(const TArguments& arguments, const std::wstring& name) {
  if (!arguments.Has(name)) return std::nullopt;
  return arguments.Get(name);
}

// The WINDOW of a control command, waited for; nullptr (and a complaint) when not there.
HWND FindTargetWindow(const TArguments& arguments, DWORD timeoutMs) {
  if (arguments.Has(L"--window")) {
    const HWND window = reinterpret_cast<HWND>(NumberOption(arguments, L"--window").value_or(0));
    return IsWindow(window) ? window : nullptr;
  }
  const std::wstring title = arguments.Get(L"--window-title");
  const auto className = OptionalOption(arguments, L"--window-class");
  return WaitFor(timeoutMs, [&]() -> HWND {
    const auto matches = MatchingTopLevel(title, className);
    return matches.empty() ? nullptr : matches.front();
  });
}

// The CONTROL of a control command inside `window`, once.
HWND FindControl(HWND window, const TArguments& arguments) {
  const bool byId = arguments.Has(L"--control-id");
  const int id = byId ? static_cast<int>(*NumberOption(arguments, L"--control-id")) : 0;
  const std::wstring text = arguments.Get(L"--control-text");
  const auto className = OptionalOption(arguments, L"--control-class");
  for (const HWND control : Descendants(window)) {
    if (byId) {
      if (GetDlgCtrlID(control) == id) return control;
      continue;
    }
    if (className && ClassOf(control) != *className) continue;
    const std::wstring controlText = TextOf(control);
    if (controlText == text || WithoutMnemonics(controlText) == text) return control;
  }
  return nullptr;
}

// --- Message boxes ------------------------------------------------------------------------

struct TButtonName {
  int Id;
  const wchar_t* Name;
};
constexpr TButtonName kButtonNames[] = {{IDOK, L"OK"},       {IDCANCEL, L"Cancel"}, {IDABORT, L"Abort"},
                                        {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}, {IDYES, L"Yes"},
                                        {IDNO, L"No"}};

// The message of a box: its static text with the message ID, or else its longest static text.
std::wstring MessageTextOf(HWND box) {
  std::wstring longest;
  for (const HWND control : Descendants(box)) {
    if (_wcsicmp(ClassOf(control).c_str(), L"Static") != 0) continue;
    if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    const std::wstring text = TextOf(control);
    if ((GetDlgCtrlID(control) & 0xFFFF) == kMessageTextId) return text;
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

// The pixels of the icon's colour and mask bitmaps, as 32-bit rows; empty when the icon cannot
// be read (Wine never lets a process read another process's icon).
std::vector<BYTE> IconPixels(HICON icon) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return {};
  std::vector<BYTE> pixels;
  const HDC screen = GetDC(nullptr);
  for (const HBITMAP bitmap : {info.hbmColor, info.hbmMask}) {
    if (bitmap == nullptr) continue;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    GetDIBits(screen, bitmap, 0, 0, nullptr, &format, DIB_RGB_COLORS);
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    const int height = format.bmiHeader.biHeight < 0 ? -format.bmiHeader.biHeight : format.bmiHeader.biHeight;
    std::vector<BYTE> bits(static_cast<std::size_t>(format.bmiHeader.biWidth) * height * 4);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits.data(), &format, DIB_RGB_COLORS);
    pixels.insert(pixels.end(), bits.begin(), bits.end());
  }
  ReleaseDC(nullptr, screen);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return pixels;
}

// Which standard icon the box shows. Windows shares the standard icons between processes, so
// the box's icon is the very handle LoadIcon gives us, or at least draws the same. Under Wine
// each process has icons of its own and cannot read the setup's: a box with an icon reads
// "unknown" there, a box without one "none".
std::wstring IconKindOf(HWND box) {
  HWND iconControl = nullptr;
  for (const HWND control : Descendants(box))
    if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && HasStyle(control, WS_VISIBLE))
      iconControl = control;
  if (iconControl == nullptr) return L"none";
  DWORD_PTR iconHandle = 0;
  SendMessageTimeoutW(iconControl, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &iconHandle);
  const HICON icon = reinterpret_cast<HICON>(iconHandle);
  if (icon == nullptr) return L"none";
  const std::vector<BYTE> boxPixels = IconPixels(icon);
  const struct {
    LPCWSTR Resource;
    const wchar_t* Kind;
  } kinds[] = {
      {IDI_ERROR, L"error"}, {IDI_WARNING, L"warning"}, {IDI_INFORMATION, L"information"}, {IDI_QUESTION, L"question"}};
  for (const auto& kind : kinds) {
    const HICON standard = LoadIconW(nullptr, kind.Resource);
    if (standard == icon || (!boxPixels.empty() && IconPixels(standard) == boxPixels)) return kind.Kind;
  }
  return L"unknown";
}

int MessageBoxCommand(const TArguments& arguments, DWORD timeoutMs) {
  const std::wstring title = arguments.Get(L"--title");
  const std::wstring answer = arguments.Get(L"--answer");
  int answerId = 0;
  for (const auto& button : kButtonNames)
    if (answer == button.Name) answerId = button.Id;
  if (answerId == 0) return Complain(kExitUsage, L"--answer must be OK, Cancel, Abort, Retry, Ignore, Yes or No");

  // The box counts once it is shown: its caption is set while it is being made, its buttons
  // and text only just before it is shown. The empty message then waits until the setup's
  // thread is back in its message loop, so the box is complete.
  const HWND box = WaitFor(timeoutMs, [&]() -> HWND {
    for (const HWND window : MatchingTopLevel(title, std::wstring(kDialogClass)))
      if (IsWindowVisible(window)) return window;
    return nullptr;
  });
  if (box == nullptr) return Complain(kExitNotFound, L"no message box \"" + title + L"\" within the time");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &ignored);

  Print(L"text: " + OneLine(MessageTextOf(box)));
  std::wstring buttons;
  HWND answerButton = nullptr;
  for (const auto& button : kButtonNames) {
    const HWND control = GetDlgItem(box, button.Id);
    if (control == nullptr || !HasStyle(control, WS_VISIBLE)) continue;
    buttons += (buttons.empty() ? L"" : L" ") + std::wstring(button.Name);
    if (button.Id == answerId) answerButton = control;
  }
  Print(L"buttons: " + buttons);
  Print(L"icon: " + IconKindOf(box));
  if (answerButton == nullptr) return Complain(kExitNotFound, L"the box has no " + answer + L" button");

  // The box ends inside the click, so the click returns at once.
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(answerButton, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &result))
    return Complain(kExitNotFound, L"the box did not take the click");
  Print(L"answered: " + answer);
  return kExitDone;
}

// --- Controls -----------------------------------------------------------------------------

std::wstring CheckStateOf(HWND control) {
  DWORD_PTR state = 0;
  SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &state);
  if (state == BST_CHECKED) return L"yes";
  if (state == BST_INDETERMINATE) return L"indeterminate";
  return L"no";
}

// The range and the position of a progress bar. Its limits are asked one at a time, as the
// message's return value: a structure to fill would not cross into the setup's process.
void PrintProgress(HWND bar) {
  DWORD_PTR low = 0, high = 0, position = 0;
  SendMessageTimeoutW(bar, PBM_GETRANGE, TRUE, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &low);
  SendMessageTimeoutW(bar, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &high);
  SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &position);
  Print(L"range: " + std::to_wstring(static_cast<int>(low)) + L" " + std::to_wstring(static_cast<int>(high)));
  Print(L"position: " + std::to_wstring(static_cast<int>(position)));
}

int ListControls(HWND window) {
  for (const HWND control : Descendants(window)) {
    wchar_t id[16];
    swprintf(id, 16, L"%d", GetDlgCtrlID(control));
    Print(L"control: " + HandleText(control) + L" id=" + id + L" class=" + ClassOf(control) + L" enabled=" +
          YesNo(IsWindowEnabled(control)) + L" visible=" + YesNo(HasStyle(control, WS_VISIBLE)) + L" shown=" +
          YesNo(IsWindowVisible(control)) + L" text=" + OneLine(TextOf(control)));
  }
  return kExitDone;
}

int ControlCommand(const TArguments& arguments, DWORD timeoutMs) {
  const std::wstring& command = arguments.Command;
  const bool hasWindow = arguments.Has(L"--window") || arguments.Has(L"--window-title");
  const bool hasControl = arguments.Has(L"--control-id") || arguments.Has(L"--control-text");
  if (!hasWindow) return Complain(kExitUsage, command + L" needs --window-title TEXT or --window HANDLE");
  if (!hasControl && command != L"get-text" && command != L"list-controls")
    return Complain(kExitUsage, command + L" needs --control-id ID or --control-text TEXT");
  if (arguments.Has(L"--control-id") && !NumberOption(arguments, L"--control-id"))
    return Complain(kExitUsage, L"--control-id must be a number");

  const HWND window = FindTargetWindow(arguments, timeoutMs);
  if (window == nullptr) return Complain(kExitNotFound, L"no such window within the time");
  if (command == L"list-controls") return ListControls(window);

  // A page's controls may still be in the making: the control is waited for too, within the
  // same time limit.
  const HWND control = hasControl ? WaitFor(timeoutMs, [&] { return FindControl(window, arguments); }) : window;
  if (control == nullptr) return Complain(kExitNotFound, L"no such control in the window within the time");

  if (command == L"set-text") {
    if (!arguments.Has(L"--text")) return Complain(kExitUsage, L"set-text needs --text TEXT");
    const std::wstring text = arguments.Get(L"--text");
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, kMessageWaitMs,
                            &result) == 0) {
      return Complain(kExitNotFound, L"the control did not take the text within the time");
    }
    Print(L"text: " + OneLine(TextOf(control)));
  } else if (command == L"get-text") {
    Print(L"text: " + OneLine(TextOf(control)));
  } else if (command == L"is-checked") {
    Print(L"checked: " + CheckStateOf(control));
  } else if (command == L"get-state") {
    Print(L"class: " + ClassOf(control));
    Print(L"text: " + OneLine(TextOf(control)));
    Print(L"enabled: " + YesNo(IsWindowEnabled(control)));
    Print(L"visible: " + YesNo(HasStyle(control, WS_VISIBLE)));
    if (_wcsicmp(ClassOf(control).c_str(), L"Button") == 0) Print(L"checked: " + CheckStateOf(control));
    if (_wcsicmp(ClassOf(control).c_str(), PROGRESS_CLASSW) == 0) PrintProgress(control);
    Print(L"parent: " + HandleText(GetParent(control)));
  } else {  // click
    DWORD_PTR result = 0;
    const bool handled = SendMessageTimeoutW(control, BM_CLICK, 0, 0, SMTO_NORMAL, kClickSettleMs, &result) != 0;
    // A click still being handled goes on being handled after the time-out; only the wait ends.
    Print(handled ? L"clicked: done" : L"clicked: pending");
  }
  return kExitDone;
}

// --- The window as a whole and the keyboard -----------------------------------------------

// The caption as the window manager keeps it: never blocks on a busy window.
std::wstring TitleOf(HWND window) {
  wchar_t buffer[1024] = {};
  InternalGetWindowText(window, buffer, 1024);
  return buffer;
}

// Whether the window has a big icon for its title bar and the task switcher: its own, else its
// class's. Wine 8 neither passes WM_GETICON to another process (the call fails) nor tells the
// icon of another process's class: "unknown" there.
std::wstring BigIconOf(HWND window) {
  DWORD_PTR icon = 0;
  const bool answered =
      SendMessageTimeoutW(window, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, kMessageWaitMs, &icon) != 0;
  if (icon != 0 || GetClassLongPtrW(window, GCLP_HICON) != 0) return L"yes";
  return answered ? L"no" : L"unknown";
}

std::wstring BorderOf(HWND window) {
  if (HasStyle(window, WS_THICKFRAME)) return L"sizeable";
  if (HasStyle(window, WS_BORDER | WS_DLGFRAME)) return L"fixed";
  return L"none";
}

std::wstring Pair(long first, long second) { return std::to_wstring(first) + L" " + std::to_wstring(second); }

int WindowInfo(HWND window) {
  RECT client = {}, frame = {};
  GetClientRect(window, &client);
  GetWindowRect(window, &frame);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  Print(L"window: " + HandleText(window));
  Print(L"class: " + ClassOf(window));
  Print(L"title: " + OneLine(TitleOf(window)));
  Print(L"client: " + Pair(client.right - client.left, client.bottom - client.top));
  Print(L"border: " + BorderOf(window));
  Print(L"title-bar: " + YesNo((style & WS_CAPTION) == WS_CAPTION));
  Print(L"system-menu: " + YesNo(HasStyle(window, WS_SYSMENU)));
  Print(L"minimize-box: " + YesNo(HasStyle(window, WS_MINIMIZEBOX)));
  Print(L"maximize-box: " + YesNo(HasStyle(window, WS_MAXIMIZEBOX)));
  Print(L"shown: " + YesNo(IsWindowVisible(window)));
  Print(L"enabled: " + YesNo(IsWindowEnabled(window)));
  Print(L"big-icon: " + BigIconOf(window));
  const HWND owner = GetWindow(window, GW_OWNER);
  Print(L"owner: " + (owner != nullptr ? HandleText(owner) : std::wstring(L"none")));
  Print(L"owner-title: " + (owner != nullptr ? OneLine(TitleOf(owner)) : std::wstring()));
  Print(L"owner-big-icon: " + (owner != nullptr ? BigIconOf(owner) : std::wstring(L"no")));
  // Centred the way a window centres itself, (screen - size) / 2, the centres lie at most
  // half a pixel apart, which the division below rounds to 0.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  Print(L"screen: " + Pair(screenWidth, screenHeight));
  Print(L"centre-offset: " +
        Pair((frame.left + frame.right - screenWidth) / 2, (frame.top + frame.bottom - screenHeight) / 2));
  return kExitDone;
}

// Waits until the window's thread has handled what was posted to it before: true when it has
// within the time. A message sent to another thread is handled as soon as that thread next
// looks into its queue, before the posted messages still waiting there, so the first answer may
// come before the posted messages were taken. The second is sent once the thread is back at its
// queue after the first, where the posted messages come next, and answered only at its next
// look, when their handling has returned or has opened a modal window (whose loop answers).
bool WaitUntilHandled(HWND window, DWORD timeoutMs) {
  for (int round = 0; round < 2; ++round) {
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored)) return false;
  }
  return true;
}

struct TKeyName {
  const wchar_t* Name;
  UINT Key;
};
constexpr TKeyName kKeyNames[] = {
    {L"Tab", VK_TAB}, {L"Return", VK_RETURN}, {L"Escape", VK_ESCAPE}, {L"Space", VK_SPACE}};

// The virtual key of a key name (any case), or of a letter or digit; nothing for another name.
std::optional<UINT> VirtualKeyOf(const std::wstring& name) {
  for (const TKeyName& key : kKeyNames)
    if (_wcsicmp(name.c_str(), key.Name) == 0) return key.Key;
  if (name.size() != 1) return std::nullopt;
  const wchar_t letter = static_cast<wchar_t>(towupper(name[0]));
  if ((letter >= L'A' && letter <= L'Z') || (letter >= L'0' && letter <= L'9')) return letter;
  return std::nullopt;
}

// The key data of a key message as the keyboard driver fills it: one stroke, the scan code,
// the Alt key's context bit, and for a release the previous state and the transition bits.
LPARAM KeyData(UINT key, bool alt, bool release) {
  const UINT scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  DWORD data = 1 | ((scanCode & 0xFF) << 16);
  if (alt) data |= KF_ALTDOWN << 16;
  if (release) data |= (KF_REPEAT | KF_UP) << 16;
  return static_cast<LPARAM>(data);
}

// Holds modifier keys down in another thread's keyboard state for as long as it lives. Posted
// key messages leave that state alone, and the thread reads it (IsDialogMessage tells Shift+Tab
// from Tab by GetKeyState(VK_SHIFT)); while our thread shares its input state, our keyboard
// state is its. Without modifiers nothing is attached.
class THeldModifiers {
 public:
  THeldModifiers(DWORD thread, const std::vector<UINT>& keys) : Thread(thread) {
    if (keys.empty()) return;
    Attached = AttachThreadInput(GetCurrentThreadId(), Thread, TRUE) != FALSE;
    if (!Attached || !GetKeyboardState(Saved)) return;
    BYTE held[256];
    std::copy(std::begin(Saved), std::end(Saved), std::begin(held));
    for (const UINT key : keys) held[key] |= 0x80;
    Held = SetKeyboardState(held) != FALSE;
  }
  THeldModifiers(const THeldModifiers&) = delete;
  THeldModifiers& operator=(const THeldModifiers&) = delete;
  ~THeldModifiers() {
    if (Held) SetKeyboardState(Saved);
    if (Attached) AttachThreadInput(GetCurrentThreadId(), Thread, FALSE);
  }
  // Whether the keys are held, or there were none to hold.
  bool Holding(const std::vector<UINT>& keys) const { return keys.empty() || Held; }

 private:
  DWORD Thread;
  bool Attached = false;
  bool Held = false;
  BYTE Saved[256] = {};
};

// The window of the thread that has the keyboard focus, or nullptr.
HWND FocusOf(DWORD thread) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info)) return nullptr;
  return info.hwndFocus;
}

int PressKey(HWND window, const TArguments& arguments, DWORD timeoutMs) {
  const std::wstring& name = arguments.Values.front();
  const std::optional<UINT> key = VirtualKeyOf(name);
  if (!key) return Complain(kExitUsage, L"KEY must be Tab, Return, Escape, Space, a letter or a digit");
  const bool alt = arguments.Has(L"--alt");
  std::vector<UINT> modifiers;
  if (arguments.Has(L"--shift")) modifiers.insert(modifiers.end(), {VK_SHIFT, VK_LSHIFT});
  if (alt) modifiers.insert(modifiers.end(), {VK_MENU, VK_LMENU});

  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  const HWND focus = FocusOf(thread);
  if (focus == nullptr) return Complain(kExitNotFound, L"no control of the window's thread has the keyboard focus");
  const THeldModifiers held(thread, modifiers);
  if (!held.Holding(modifiers))
    return Complain(kExitNotFound, L"the modifier keys cannot be held in the window's thread");
  // With Alt held the keyboard sends system keys; the thread's own translation makes the
  // character message (WM_SYSCHAR, WM_CHAR) from the key-down, as it does for a real key.
  PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, *key, KeyData(*key, alt, false));
  PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, *key, KeyData(*key, alt, true));
  // The window rather than the control is asked, as the key may take the control away; a key
  // that ends the window itself (Finish) has been handled too.
  bool handled = WaitUntilHandled(window, timeoutMs) || !IsWindow(window);
  // A sent message can overtake the posted key, so the round trips above do not prove that the
  // key was read while the modifiers were held. Tab always moves the focus: the modifiers stay
  // held until it has moved.
  if (*key == VK_TAB && IsWindow(window)) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (FocusOf(thread) == focus && GetTickCount64() < deadline) Sleep(kPollMs);
    handled = handled && FocusOf(thread) != focus;
  }
  Print(handled ? L"pressed: done" : L"pressed: pending");
  return kExitDone;
}

int FocusInfo(HWND window) {
  const HWND focus = FocusOf(GetWindowThreadProcessId(window, nullptr));
  if (focus == nullptr) return Complain(kExitNotFound, L"no control of the window's thread has the keyboard focus");
  Print(L"focus: " + HandleText(focus));
  Print(L"root: " + HandleText(GetAncestor(focus, GA_ROOT)));
  Print(L"class: " + ClassOf(focus));
  Print(L"id: " + std::to_wstring(GetDlgCtrlID(focus)));
  Print(L"text: " + OneLine(TextOf(focus)));
  return kExitDone;
}

// --- Screenshots --------------------------------------------------------------------------

// A picture of part of the screen: 24-bit rows, bottom row first, each padded to 4 bytes, as a
// BMP file stores them. Empty when the screen cannot be read.
class TScreenPicture {
 public:
  explicit TScreenPicture(const RECT& area)
      : Width_(area.right - area.left), Height_(area.bottom - area.top), Stride((Width_ * 3 + 3) & ~3) {
    if (Width_ <= 0 || Height_ <= 0) return;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format = {};
    format.bmiHeader = Header();
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && memory != nullptr) {
      const HGDIOBJ previous = SelectObject(memory, bitmap);
      if (BitBlt(memory, 0, 0, Width_, Height_, screen, area.left, area.top, SRCCOPY | CAPTUREBLT)) {
        GdiFlush();
        const BYTE* first = static_cast<const BYTE*>(bits);
        Rows.assign(first, first + static_cast<std::size_t>(Stride) * Height_);
      }
      SelectObject(memory, previous);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  bool Taken() const { return !Rows.empty(); }
  int Width() const { return Width_; }
  int Height() const { return Height_; }
  bool operator==(const TScreenPicture& other) const { return Width_ == other.Width_ && Rows == other.Rows; }

  // Writes the picture as a BMP file; false (the Windows code kept) when it cannot.
  bool Save(const std::wstring& path) const {
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(Rows.size());
    const BITMAPINFOHEADER header = Header();
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool saved = WriteFile(handle, &file, sizeof file, &written, nullptr) &&
                 WriteFile(handle, &header, sizeof header, &written, nullptr) &&
                 WriteFile(handle, Rows.data(), static_cast<DWORD>(Rows.size()), &written, nullptr);
    const DWORD error = GetLastError();
    saved = CloseHandle(handle) && saved;
    SetLastError(error);
    return saved;
  }

 private:
  BITMAPINFOHEADER Header() const {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = Width_;
    header.biHeight = Height_;  // positive: the bottom row first
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(Stride) * static_cast<DWORD>(Height_);
    return header;
  }

  int Width_, Height_, Stride;
  std::vector<BYTE> Rows;
};

// Takes the window as the screen shows it once its drawing has settled: the thread is first
// left to paint what is due, then pictures are taken until two in a row agree, as Wine hands a
// window's drawing to the display a moment after it was made. A thread busy with something
// else (an installation) paints nothing meanwhile: its window is taken as it stands.
int Screenshot(HWND window, const std::wstring& path, DWORD timeoutMs) {
  WaitUntilHandled(window, kClickSettleMs);
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  RECT frame = {};
  GetWindowRect(window, &frame);
  TScreenPicture picture(frame);
  for (;;) {
    if (!picture.Taken()) return Complain(kExitNotFound, L"the screen cannot be read");
    Sleep(kPollMs);
    WaitUntilHandled(window, kPollMs);
    GetWindowRect(window, &frame);
    TScreenPicture next(frame);
    const bool settled = next == picture;
    picture = std::move(next);
    if (settled || GetTickCount64() >= deadline) break;
  }
  if (!picture.Save(path))
    return Complain(kExitNotFound, L"cannot write \"" + path + L"\": error " + std::to_wstring(GetLastError()));
  Print(L"size: " + Pair(picture.Width(), picture.Height()));
  return kExitDone;
}

// The height of the digit zero in the system's message font, which the setup scales its
// window by, measured the same way.
int DigitHeight() {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return Complain(kExitNotFound, L"the system does not say which font messages use");
  const HDC dc = CreateCompatibleDC(nullptr);
  const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  SIZE size = {};
  bool measured = false;
  if (dc != nullptr && font != nullptr) {
    const HGDIOBJ previous = SelectObject(dc, font);
    measured = GetTextExtentPoint32W(dc, L"0", 1, &size) != FALSE;
    SelectObject(dc, previous);
  }
  if (font != nullptr) DeleteObject(font);
  if (dc != nullptr) DeleteDC(dc);
  if (!measured) return Complain(kExitNotFound, L"the digit zero cannot be measured");
  Print(L"height: " + std::to_wstring(size.cy));
  Print(L"font: " + std::wstring(metrics.lfMessageFont.lfFaceName));
  return kExitDone;
}

int WindowCommand(const TArguments& arguments, DWORD timeoutMs) {
  const std::wstring& command = arguments.Command;
  if (!arguments.Has(L"--window") && !arguments.Has(L"--window-title"))
    return Complain(kExitUsage, command + L" needs --window-title TEXT or --window HANDLE");
  const HWND window = FindTargetWindow(arguments, timeoutMs);
  if (window == nullptr) return Complain(kExitNotFound, L"no such window within the time");
  if (command == L"window-info") return WindowInfo(window);
  if (command == L"press-key") return PressKey(window, arguments, timeoutMs);
  if (command == L"get-focus") return FocusInfo(window);
  if (command == L"screenshot") return Screenshot(window, arguments.Values.front(), timeoutMs);
  // close: what the close box sends; the answer, if the window asks, is the test's to give.
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  Print(L"close: posted");
  return kExitDone;
}

// --- Shortcuts and special folders -------------------------------------------------------

// Releases a COM interface pointer when it goes out of scope.
template <typename TInterface>
class TComPointer {
 public:
  TComPointer() = default;
  TComPointer(const TComPointer&) = delete;
  TComPointer& operator=(const TComPointer&) = delete;
  ~TComPointer() {
    if (Pointer != nullptr) Pointer->Release();
  }
  TInterface* operator->() const { return Pointer; }
  void** OutVoid() { return reinterpret_cast<void**>(&Pointer); }

 private:
  TInterface* Pointer = nullptr;
};

// COM for this thread, for as long as the object lives.
class TComScope {
 public:
  TComScope() : Initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;
  ~TComScope() {
    if (Initialised) CoUninitialize();
  }

 private:
  bool Initialised;
};

std::wstring HexResult(HRESULT result) {
  wchar_t buffer[16];
  swprintf(buffer, 16, L"0x%08lx", static_cast<unsigned long>(result));
  return buffer;
}

// Prints what the shell link file holds: its target as stored (SLGP_RAWPATH, nothing resolved),
// its working folder and its description.
int ReadShortcut(const std::wstring& path) {
  const TComScope com;
  TComPointer<IShellLinkW> link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.OutVoid());
  if (FAILED(result)) return Complain(kExitNotFound, L"no shell link object: " + HexResult(result));
  TComPointer<IPersistFile> file;
  result = link->QueryInterface(IID_IPersistFile, file.OutVoid());
  if (FAILED(result)) return Complain(kExitNotFound, L"the shell link has no IPersistFile: " + HexResult(result));
  result = file->Load(path.c_str(), STGM_READ);
  if (FAILED(result)) return Complain(kExitNotFound, L"cannot load \"" + path + L"\": " + HexResult(result));

  // INFOTIPSIZE is the largest description a link holds; paths fit in MAX_PATH.
  std::wstring target(MAX_PATH, L'\0'), folder(MAX_PATH, L'\0'), description(INFOTIPSIZE, L'\0');
  if (FAILED(link->GetPath(target.data(), MAX_PATH, nullptr, SLGP_RAWPATH))) target.clear();
  if (FAILED(link->GetWorkingDirectory(folder.data(), MAX_PATH))) folder.clear();
  if (FAILED(link->GetDescription(description.data(), INFOTIPSIZE))) description.clear();
  for (std::wstring* text : {&target, &folder, &description}) text->resize(wcslen(text->c_str()));
  Print(L"target: " + OneLine(target));
  Print(L"workdir: " + OneLine(folder));
  Print(L"description: " + OneLine(description));
  return kExitDone;
}

// Prints the special folder with that CSIDL number; the folder is not created when missing.
int SpecialFolder(const std::wstring& number) {
  wchar_t* end = nullptr;
  const unsigned long csidl = wcstoul(number.c_str(), &end, 0);
  if (number.empty() || *end != L'\0' || csidl > 0xFF) return Complain(kExitUsage, L"CSIDL must be a number");
  wchar_t path[MAX_PATH] = {};
  const HRESULT result = SHGetFolderPathW(nullptr, static_cast<int>(csidl), nullptr, SHGFP_TYPE_CURRENT, path);
  if (result != S_OK) return Complain(kExitNotFound, L"no special folder " + number + L": " + HexResult(result));
  Print(L"folder: " + std::wstring(path));
  return kExitDone;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The setup declares itself aware of the screen's resolution; seen from a program that is
  // not, its sizes and fonts could be scaled back to 96 dots per inch.
  SetProcessDPIAware();
  const TArguments arguments = ParseArguments(argc, argv);
  if (!arguments.Error.empty()) return Complain(kExitUsage, arguments.Error + L" (see the header of driver.cpp)");
  if (!OptionsAllowed(arguments)) return kExitUsage;
  const std::optional<DWORD> timeoutMs = TimeoutMs(arguments);
  if (!timeoutMs) return Complain(kExitUsage, L"--timeout must be a number of seconds");
  const std::wstring& command = arguments.Command;

  if (command == L"read-shortcut") return ReadShortcut(arguments.Values.front());
  if (command == L"special-folder") return SpecialFolder(arguments.Values.front());
  if (command == L"wait-window" || command == L"list-windows") {
    if (!arguments.Has(L"--title")) return Complain(kExitUsage, command + L" needs --title TEXT");
    const std::wstring title = arguments.Get(L"--title");
    const auto className = OptionalOption(arguments, L"--class");
    if (command == L"list-windows") {
      const auto matches = MatchingTopLevel(title, className);
      for (const HWND window : matches) Print(L"window: " + HandleText(window));
      Print(L"count: " + std::to_wstring(matches.size()));
      return kExitDone;
    }
    const HWND window = WaitFor(*timeoutMs, [&]() -> HWND {
      const auto matches = MatchingTopLevel(title, className);
      return matches.empty() ? nullptr : matches.front();
    });
    if (window == nullptr) return Complain(kExitNotFound, L"no window \"" + title + L"\" within the time");
    Print(L"window: " + HandleText(window));
    return kExitDone;
  }
  if (command == L"message-box") {
    if (!arguments.Has(L"--title") || !arguments.Has(L"--answer"))
      return Complain(kExitUsage, L"message-box needs --title TEXT and --answer BUTTON");
    return MessageBoxCommand(arguments, *timeoutMs);
  }
  if (command == L"click" || command == L"set-text" || command == L"get-text" || command == L"is-checked" ||
      command == L"get-state" || command == L"list-controls")
    return ControlCommand(arguments, *timeoutMs);
  if (command == L"window-info" || command == L"press-key" || command == L"get-focus" || command == L"close" ||
      command == L"screenshot")
    return WindowCommand(arguments, *timeoutMs);
  if (command == L"digit-height") return DigitHeight();
  return Complain(kExitUsage, L"unknown command \"" + command + L"\"");
}
