// Start-menu and desktop shortcuts to the word processor, for the current user or all users.
#include "system/shortcuts.h"

#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "app/setup_state.h"
#include "install/install_log.h"
#include "system/path_helpers.h"
#include "texts/ui_texts.h"
#include "toolkit/utf_text.h"

namespace {

constexpr char kWordProcessorExe[] = "cwp.exe";
constexpr char kShortcutExtension[] = ".lnk";

// Owns one COM interface pointer and releases it in its destructor, leaving the caller's
// GetLastError() as it was.
template <typename TInterface>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  TComPtr(TComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  TComPtr& operator=(TComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ~TComPtr() { Reset(); }

  TInterface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // Where a creating call puts the new pointer; whatever was held before is released first.
  void** Receive() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }

 private:
  void Reset() {
    if (pointer_ == nullptr) return;
    const DWORD lastError = GetLastError();
    pointer_->Release();
    pointer_ = nullptr;
    SetLastError(lastError);
  }

  TInterface* pointer_ = nullptr;
};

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
// shortcut can exist: nothing is made, nothing is logged (a "File Copy: " line for a missing
// file would send the uninstaller after it) and nothing is shown, like every other shortcut
// failure. Once the object is there, the results of the setters and of the save are not looked
// at: a shortcut that failed to save is still logged.
void CreateShortcut(const std::wstring& linkPath, const std::wstring& target, const std::wstring& workingFolder,
                    const std::wstring& description) {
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

  ForceDirs(FolderPart(linkPath));
  file->Save(linkPath.c_str(), TRUE);  // an existing shortcut of that name is replaced
  LogLine("File Copy: " + WideToUtf8(linkPath));
}

// When neither scope's folder is known for a pass, that pass makes no shortcut: the only place
// left would be the current directory, where nobody looks for one.
void CreateShortcuts(bool allUsers, bool desktop) {
  const std::string linkName = std::string(ProductName[CurrentLanguage]) + kShortcutExtension;
  const std::wstring target = DestPath(kWordProcessorExe);
  const std::wstring description = Utf8ToWide(ProductDescription[CurrentLanguage]);

  for (std::size_t pass = 0; pass < std::size(kShortcutPlaces); ++pass) {
    // 1. and 2. The chosen scope's folder and the other scope's.
    std::wstring ownFolder = GetSpecialFolder(kShortcutPlaces[pass].CurrentUser);
    std::wstring otherFolder = GetSpecialFolder(kShortcutPlaces[pass].AllUsers);
    if (allUsers) std::swap(ownFolder, otherFolder);

    // 3. A shortcut of an earlier installation in the other scope goes, also for a desktop
    //    shortcut not wanted this time. It may be missing or protected: the result is not
    //    looked at.
    if (!otherFolder.empty()) DeleteFileW(CombinePath(otherFolder, linkName).c_str());

    // 4. The Start-menu shortcut always, the desktop one when wanted; a scope whose folder is
    //    unknown borrows the other scope's.
    if (pass == kDesktopPass && !desktop) continue;
    if (ownFolder.empty()) ownFolder = otherFolder;
    if (ownFolder.empty()) continue;
    CreateShortcut(CombinePath(ownFolder, linkName), target, DestDir, description);
  }
}
