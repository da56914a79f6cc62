// Starting a program with the rights of the user who is logged on, even from an elevated setup.
#include "system/user_launch.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlobj.h>

#include <utility>

#include "base/com_ptr.h"
#include "base/handles.h"
#include "system/path_helpers.h"
#include "system/shell_open.h"

namespace {

// The service under which a shell window's browser answers for itself as the top-level browser.
// Written here rather than taken from the uuid library, like the interface ids below (taken with
// __uuidof), so that no id can come from an import thunk instead of the id itself.
constexpr GUID kTopLevelBrowserService = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

// Text handed to COM, freed with SysFreeString.
struct TBstrTraits : TNullInvalidTraits<BSTR> {
  static void Close(BSTR text) { SysFreeString(text); }
};
using TBstr = THandleOwner<TBstrTraits>;

TDesktopOpener& Opener() {
  static TDesktopOpener opener;
  return opener;
}

// A VARIANT that borrows `text`, still owned by the caller: it must not be cleared.
VARIANT BorrowedText(const TBstr& text) {
  VARIANT value{};
  V_VT(&value) = VT_BSTR;
  V_BSTR(&value) = text.Get();
  return value;
}

VARIANT Number(LONG number) {
  VARIANT value{};
  V_VT(&value) = VT_I4;
  V_I4(&value) = number;
  return value;
}

// The shell's application object of the desktop: the desktop's window among Explorer's shell
// windows, its browser, the view it shows, that view's background as a folder view, and the
// application behind it. Empty when any step is unavailable: Explorer is not the shell, the
// desktop window is not there (FindWindowSW answers S_FALSE), or a step is refused.
TComPtr<IShellDispatch2> DesktopShell() {
  // 1. Explorer's list of shell windows, served by Explorer's own process.
  TComPtr<IShellWindows> windows;
  if (FAILED(CoCreateInstance(__uuidof(ShellWindows), nullptr, CLSCTX_LOCAL_SERVER, __uuidof(IShellWindows),
                              windows.Receive())) ||
      !windows) {
    return {};
  }

  // 2. The desktop's window as a dispatch object.
  VARIANT location = Number(CSIDL_DESKTOP);
  VARIANT noRoot{};
  LONG window = 0;
  TComPtr<IDispatch> desktop;
  if (windows->FindWindowSW(&location, &noRoot, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.ReceiveTyped()) !=
          S_OK ||
      !desktop) {
    return {};
  }

  // 3. Its browser and the view the browser shows.
  TComPtr<IServiceProvider> services;
  if (FAILED(desktop->QueryInterface(__uuidof(IServiceProvider), services.Receive())) || !services) return {};
  TComPtr<IShellBrowser> browser;
  if (FAILED(services->QueryService(kTopLevelBrowserService, __uuidof(IShellBrowser), browser.Receive())) || !browser) {
    return {};
  }
  TComPtr<IShellView> view;
  if (FAILED(browser->QueryActiveShellView(view.ReceiveTyped())) || !view) return {};

  // 4. The view's background as a folder view, and the shell's application object behind it.
  TComPtr<IDispatch> background;
  if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, __uuidof(IDispatch), background.Receive())) || !background) {
    return {};
  }
  TComPtr<IShellFolderViewDual> folderView;
  if (FAILED(background->QueryInterface(__uuidof(IShellFolderViewDual), folderView.Receive())) || !folderView) {
    return {};
  }
  TComPtr<IDispatch> application;
  if (FAILED(folderView->get_Application(application.ReceiveTyped())) || !application) return {};
  TComPtr<IShellDispatch2> shell;
  if (FAILED(application->QueryInterface(__uuidof(IShellDispatch2), shell.Receive())) || !shell) return {};
  return shell;
}

// Asks the desktop's shell to open `program` from its own folder. Returns whether the shell took
// the request; false when the route is unavailable, and then nothing was started.
bool OpenThroughDesktopShell(const std::wstring& program, int showCommand) {
  const TComPtr<IShellDispatch2> shell = DesktopShell();
  if (!shell) return false;
  const TBstr file(SysAllocString(program.c_str()));
  const TBstr parameters(SysAllocString(L""));
  const TBstr folder(SysAllocString(FolderPart(program).c_str()));
  const TBstr verb(SysAllocString(L"open"));
  if (!file.Valid() || !parameters.Valid() || !folder.Valid() || !verb.Valid()) return false;
  // The shell starts the program in its own process and answers once it has tried: a failed
  // result means the request never got there (Explorer ended meanwhile, say).
  return SUCCEEDED(shell->ShellExecute(file.Get(), BorrowedText(parameters), BorrowedText(folder), BorrowedText(verb),
                                       Number(showCommand)));
}

}  // namespace

TLaunchRoute LaunchWithUserRights(const std::wstring& program, int showCommand, TElevation elevation) {
  if (elevation == TElevation::kElevated) {
    const bool taken = Opener() ? Opener()(program, showCommand) : OpenThroughDesktopShell(program, showCommand);
    if (taken) return TLaunchRoute::kDesktopShell;
  }
  // Not elevated, the program gets the user's rights anyway; elevated without a desktop shell, a
  // program started with our rights is better than none, as the user asked for it.
  ShellOpen(program, showCommand);
  return TLaunchRoute::kDirect;
}

TDesktopOpener SetDesktopOpener(TDesktopOpener opener) {
  std::swap(Opener(), opener);
  return opener;
}
