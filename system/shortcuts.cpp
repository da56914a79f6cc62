// Start-menu and desktop shortcuts to the word processor, for the current user or all users.
#include "system/shortcuts.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "texts/ui_texts.h"
#include "toolkit/com_ptr.h"
#include "toolkit/utf_text.h"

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
namespace {

// What `made` would have been told, kept to be told later in order.
using TMadeList = std::vector<std::pair<TMadeKind, std::wstring>>;

// Writes the links, each told to `made` in the order given. Saving a link makes Wine start its
// menu builder and wait for it; two links in different folders are written at the same time,
// the first on a thread of its own (with COM of its own), so that the two waits overlap.
void WriteLinks(const std::vector<std::wstring>& links, const std::wstring& target, const std::wstring& workingFolder,
                const std::wstring& description, const TMadeCallback& made) {
  const bool together = links.size() == 2 && !SameText(FolderPart(links[0]), FolderPart(links[1]));
  if (!together) {
    for (const std::wstring& link : links) CreateShortcut(link, target, workingFolder, description, made);
    return;
  }
  TMadeList first;
  TMadeList second;
  const auto keep = [](TMadeList& list) {
    return [&list](TMadeKind kind, const std::wstring& path) { list.emplace_back(kind, path); };
  };
  std::thread worker([&] {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    CreateShortcut(links[0], target, workingFolder, description, keep(first));
    if (com) CoUninitialize();
  });
  CreateShortcut(links[1], target, workingFolder, description, keep(second));
  worker.join();
  if (!made) return;
  for (const TMadeList* list : {&first, &second}) {
    for (const auto& [kind, path] : *list) made(kind, path);
  }
}

}  // namespace

void CreateShortcuts(const std::wstring& destination, const TShortcutChoice& choice, const TMadeCallback& made) {
  const std::string linkName = std::string(ProductName[CurrentLanguage]) + kShortcutExtension;
  const std::wstring target = CombinePath(destination, kWordProcessorExe);
  const std::wstring description = Utf8ToWide(ProductDescription[CurrentLanguage]);

  std::vector<std::wstring> links;
  for (std::size_t pass = 0; pass < std::size(kShortcutPlaces); ++pass) {
    // 1. The chosen scope's folder and the other scope's.
    std::wstring ownFolder = GetSpecialFolder(kShortcutPlaces[pass].CurrentUser);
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
    links.push_back(CombinePath(ownFolder, linkName));
  }
  // 4. The links, after every removal above.
  WriteLinks(links, target, destination, description, made);
}
