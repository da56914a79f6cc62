// Start-menu and desktop shortcuts to the word processor, for the current user or all users.
#include "system/shortcuts.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "base/com_ptr.h"
#include "base/utf_text.h"
#include "texts/ui_texts.h"

namespace {

constexpr char kWordProcessorExe[] = "cwp.exe";
constexpr char kShortcutExtension[] = ".lnk";

// The shortcut folders of one pass, as CSIDL numbers.
struct TShortcutPlace {
  int CurrentUser;
  int AllUsers;
};

// Pass 0 is the Start menu's programs folder, pass 1 the desktop.
constexpr TShortcutPlace kShortcutPlaces[] = {
    {kCsidlPrograms, kCsidlCommonPrograms},
    {kCsidlDesktopDirectory, kCsidlCommonDesktopDirectory},
};
constexpr std::size_t kDesktopPass = 1;

}  // namespace

std::string ShortcutName() { return std::string(ProductName[CurrentLanguage]) + kShortcutExtension; }

// When the shell cannot make a link object, or the object cannot be saved to a file, no
// shortcut can exist: nothing is made, nothing is reported (a "File Copy: " line for a missing
// file would send the uninstaller after it) and nothing is shown, like every other shortcut
// failure. Once the object is there, the results of the setters and of the save are not looked
// at: a shortcut that failed to save is still reported.
void CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& workingFolder,
                    const std::wstring& description, const TMadeCallback& made) {
  TComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive())) ||
      !link) {
    return;
  }
  link->SetPath(target.c_str());
  link->SetWorkingDirectory(workingFolder.c_str());
  link->SetDescription(description.c_str());

  TComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())) || !file) return;

  ForceDirs(FolderPart(linkPath), made);
  file->Save(linkPath.c_str(), TRUE);  // an existing shortcut of that name is replaced
  if (made) made(TMadeKind::kFile, linkPath);
}

// When neither scope's folder is known for a pass, that pass makes no shortcut: the only place
// left would be the current directory, where nobody looks for one.
void CreateShortcuts(const std::wstring& destination, const TShortcutChoice& choice, const TMadeCallback& made) {
  const std::string linkName = ShortcutName();
  const std::wstring target = CombinePath(destination, kWordProcessorExe);
  const std::wstring description = Utf8ToWide(ProductDescription[CurrentLanguage]);

  for (std::size_t pass = 0; pass < std::size(kShortcutPlaces); ++pass) {
    // 1. The chosen scope's folder and the other scope's. The current user's own folder is made
    //    when the shortcut goes there and the folder is missing (a user who has never logged on
    //    to the desktop before), rather than borrowing the other scope's.
    std::wstring ownFolder =
        GetSpecialFolder(kShortcutPlaces[pass].CurrentUser | (choice.AllUsers ? 0 : kCsidlFlagCreate));
    std::wstring otherFolder = GetSpecialFolder(kShortcutPlaces[pass].AllUsers);
    if (choice.AllUsers) std::swap(ownFolder, otherFolder);

    // 2. A shortcut of an earlier installation in the other scope goes, also for a desktop
    //    shortcut not wanted this time. It may be missing or protected: the result is not
    //    looked at.
    if (!otherFolder.empty()) DeleteFileW(CombinePath(otherFolder, linkName).c_str());

    // 3. The Start-menu shortcut always, the desktop one when wanted; a scope whose folder is
    //    unknown borrows the other scope's.
    if (pass == kDesktopPass && !choice.Desktop) continue;
    if (ownFolder.empty()) ownFolder = otherFolder;
    if (ownFolder.empty()) continue;
    CreateShortcut(CombinePath(ownFolder, linkName), target, destination, description, made);
  }
}
