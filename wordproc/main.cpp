// The stand-in Corvelle word processor: one window with an editor, opening the document named on its command line.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/whole_file.h"
#include "system/dll_search.h"
#include "system/running_program.h"
#include "uninstaller/uninstall_switches.h"
#include "uninstaller/uninstaller.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TCorvelleMainWindow";
constexpr wchar_t kProductTitle[] = L"Traitement de texte Corvelle";
// Larger documents are not opened: a plain editor would crawl.
constexpr std::uint64_t kLargestDocument = 32u * 1024u * 1024u;
constexpr int kEditorId = 100;

// State of the main window, reachable from its window procedure through GWLP_USERDATA.
struct TMainWindow {
  std::wstring DocumentPath;
  HWND Editor = nullptr;
};

// Converts the 8-bit text with `codePage`; `flags` may ask to reject invalid sequences.
// Returns false when the conversion fails, leaving `text` empty.
bool ConvertToWide(const std::string& bytes, UINT codePage, DWORD flags, std::wstring& text) {
  text.clear();
  if (bytes.empty()) return true;
  const int byteCount = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, flags, bytes.data(), byteCount, nullptr, 0);
  if (length <= 0) return false;
  text.resize(static_cast<std::size_t>(length));
  if (MultiByteToWideChar(codePage, flags, bytes.data(), byteCount, text.data(), length) != length) {
    text.clear();
    return false;
  }
  return true;
}

// Turns the bytes of a document into editor text: UTF-8 when they are valid UTF-8
// (a leading byte-order mark is dropped), otherwise the ANSI code page. A rich-text
// document simply shows its markup.
std::wstring DecodeDocument(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  std::wstring text;
  if (!ConvertToWide(bytes, CP_UTF8, MB_ERR_INVALID_CHARS, text)) ConvertToWide(bytes, CP_ACP, 0, text);
  return text;
}

// The multi-line edit control breaks lines only at CR LF; documents written
// elsewhere often end their lines with a bare LF or a bare CR.
std::wstring WithEditorLineBreaks(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
      result += L"\r\n";
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else if (c == L'\n') {
      result += L"\r\n";
    } else {
      result += c;
    }
  }
  return result;
}

// "name.ext - Traitement de texte Corvelle", or the product name alone without a document.
std::wstring WindowTitle(const std::wstring& documentPath) {
  if (documentPath.empty()) return kProductTitle;
  const std::size_t slash = documentPath.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? documentPath : documentPath.substr(slash + 1);
  return name + L" - " + kProductTitle;
}

TMainWindow* StateOf(HWND window) { return reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

bool OnCreate(HWND window, TMainWindow& state) {
  state.Editor = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                     ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                                 0, 0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditorId)),
                                 GetModuleHandleW(nullptr), nullptr);
  if (state.Editor == nullptr) return false;
  SendMessageW(state.Editor, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // The default limit of the edit control is 32K characters.
  SendMessageW(state.Editor, EM_SETLIMITTEXT, 0, 0);

  // A document that cannot be read leaves an empty page: the stand-in never
  // stops on a message box, so programs that start it are never held up.
  std::string bytes;
  if (!state.DocumentPath.empty() &&
      ReadWholeFile(state.DocumentPath, FILE_SHARE_READ | FILE_SHARE_WRITE, kLargestDocument, bytes) == std::nullopt)
    SetWindowTextW(state.Editor, WithEditorLineBreaks(DecodeDocument(std::move(bytes))).c_str());

  return SetPropW(window, kWordProcessorProperty, reinterpret_cast<HANDLE>(1)) != FALSE;
}

void OnSize(TMainWindow& state, int width, int height) {
  if (state.Editor != nullptr) MoveWindow(state.Editor, 0, 0, width, height, TRUE);
}

void OnSetFocus(TMainWindow& state) {
  if (state.Editor != nullptr) SetFocus(state.Editor);
}

void OnDestroy(HWND window) {
  RemovePropW(window, kWordProcessorProperty);
  PostQuitMessage(0);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wParam, lParam);
  }
  TMainWindow* state = StateOf(window);
  if (state == nullptr) return DefWindowProcW(window, message, wParam, lParam);

  switch (message) {
    case WM_CREATE:
      return OnCreate(window, *state) ? 0 : -1;
    case WM_SIZE:
      OnSize(*state, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETFOCUS:
      OnSetFocus(*state);
      return 0;
    case WM_DESTROY:
      OnDestroy(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// The parameters of the command line, the program's name first, split as Windows splits them.
std::vector<std::wstring> Parameters() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  std::vector<std::wstring> parameters(arguments, arguments + count);
  LocalFree(arguments);
  return parameters;
}

bool RegisterMainWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // First of all, before any system DLL but kernel32 is loaded: the uninstaller runs with
  // administrator rights, and its temporary copy from a folder where a DLL named like a system
  // one may lie. The word processor itself gains the same protection.
  RestrictDllSearchToSystemFolder();
  // Wine's shell32 loads ole32 itself when the uninstaller asks for a special folder: from the
  // system folder now, it is found already loaded then.
  PreloadSystemDll(L"ole32.dll");

  // "-ui": the uninstaller, started from the Windows list of installed programs.
  const std::vector<std::wstring> parameters = Parameters();
  if (IsUninstallRequest(parameters)) return RunUninstaller(parameters);

  TMainWindow state;
  state.DocumentPath = parameters.size() > 1 ? parameters[1] : L"";

  if (!RegisterMainWindowClass(instance)) return 1;
  HWND window = CreateWindowExW(0, kWindowClass, WindowTitle(state.DocumentPath).c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, nullptr, nullptr, instance, &state);
  if (window == nullptr) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
