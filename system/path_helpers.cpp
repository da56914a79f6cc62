// Path helpers: comparison, special folders, folder creation and whole-file writes.
#include "system/path_helpers.h"

#include <windows.h>
#include <shlobj.h>

#include <map>

#include "base/handles.h"

namespace {

// The item list of the folder the picker returns, freed through the shell's allocator.
struct TItemListTraits : TNullInvalidTraits<LPITEMIDLIST> {
  static void Close(LPITEMIDLIST list) {
    IMalloc* shellAllocator = nullptr;
    if (FAILED(SHGetMalloc(&shellAllocator))) return;
    shellAllocator->Free(list);
    shellAllocator->Release();
  }
};
using TItemList = THandleOwner<TItemListTraits>;

// Hands the picker its starting folder as soon as it is shown.
int CALLBACK SelectStartFolder(HWND dialog, UINT message, LPARAM, LPARAM startFolder) {
  if (message == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, startFolder);
  return 0;
}

}  // namespace

std::wstring UpperCase(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::wstring(text);
  std::wstring upper(static_cast<std::size_t>(needed), L'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, text.data(), length, upper.data(), needed);
  return upper;
}

bool SameText(std::wstring_view a, std::wstring_view b) { return UpperCase(a) == UpperCase(b); }

bool IsPathPrefix(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  return SameText(text.substr(0, prefix.size()), prefix);
}

std::wstring GetSpecialFolder(int csidl) {
  // The shell reads several registry keys for every answer, and an installation asks for the
  // same few folders many times. A folder found is remembered for the rest of the run; one the
  // shell cannot tell yet is asked for again, as it may exist later. No lock: neither the
  // setup nor the uninstaller starts a thread of its own, so their one thread alone asks.
  static std::map<int, std::wstring> found;
  if (const auto known = found.find(csidl); known != found.end()) return known->second;
  wchar_t path[MAX_PATH + 1] = {};
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  return found.emplace(csidl, path).first->second;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirExists(std::wstring_view path) {
  std::wstring folder(path);
  IncludeBackslash(folder);
  if (folder.empty()) return false;
  // Windows turns whatever it accepts into its own full spelling of the folder (absolute, with
  // backslashes, without "." or ".."); only a path already written that way counts. A full
  // spelling that would not fit a current directory does not count either.
  wchar_t full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH - 1 || !SameText(std::wstring_view(full, length), folder)) return false;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void ForceDirs(const std::wstring& path, const TMadeCallback& made) {
  TKnownFolders known;
  ForceDirs(path, made, known);
}

void ForceDirs(const std::wstring& path, const TMadeCallback& made, TKnownFolders& known) {
  // An empty path names no folder; without this, a relative path would report an empty folder
  // as its outermost parent.
  if (path.empty() || known.Contains(path)) return;
  if (DirExists(path)) {
    known.Add(path);
    return;
  }
  const std::wstring parent = FolderPart(ExcludeBackslash(path));
  if (parent.size() < path.size()) ForceDirs(parent, made, known);
  // Not checked: a folder that cannot be made shows up when a file is written into it. Only a
  // folder made here is known from now on; one that could not be made is looked at again.
  if (CreateDirectoryW(path.c_str(), nullptr)) known.Add(path);
  if (made) made(TMadeKind::kFolder, path);
}

void WriteWholeFile(const std::wstring& path, std::string_view bytes) {
  const TFileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return;
  DWORD written = 0;
  // Not checked: a short or failed write leaves a partial file that its reader notices.
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool BrowseForFolder(std::wstring& path, HWND owner) {
  const std::wstring startFolder = ExcludeBackslash(path);
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pidlRoot = nullptr;
  info.pszDisplayName = displayName;
  info.lpszTitle = nullptr;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = SelectStartFolder;
  info.lParam = reinterpret_cast<LPARAM>(startFolder.c_str());
  info.iImage = 0;
  const TItemList chosen(SHBrowseForFolderW(&info));
  if (!chosen.Valid()) return false;

  wchar_t chosenPath[MAX_PATH] = {};
  // An item the shell cannot name as a file-system path counts as no choice, so the
  // destination box is never emptied by it.
  const bool named = SHGetPathFromIDListW(chosen.Get(), chosenPath) != FALSE;
  if (named) path = chosenPath;
  return named;
}
