/* What a silent installation left in Windows' own stores, as an administrator would look:
   the two all-users shortcuts (target and working folder) and the values of the settings key
   and of the uninstall key, one line each, in UTF-8:

     link programs|desktop TARGET|WORKING_FOLDER     (or "link programs missing")
     value settings|uninstall NAME=sz:TEXT           (or dword:NUMBER in decimal)
*/
#define COBJMACROS
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <stdio.h>

static void PrintUtf8(const wchar_t* text) {
  char buffer[4096];
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
  fputs(length > 0 ? buffer : "?", stdout);
}

static void PrintShortcut(const char* place, int csidl) {
  wchar_t path[MAX_PATH];
  printf("link %s ", place);
  if (FAILED(SHGetFolderPathW(NULL, csidl, NULL, SHGFP_TYPE_CURRENT, path))) {
    puts("no-folder");
    return;
  }
  wcscat(path, L"\\Traitement de texte Corvelle.lnk");
  IShellLinkW* link = NULL;
  IPersistFile* file = NULL;
  wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"";
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES ||
      FAILED(CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW, (void**)&link)) ||
      FAILED(IShellLinkW_QueryInterface(link, &IID_IPersistFile, (void**)&file)) ||
      FAILED(IPersistFile_Load(file, path, STGM_READ))) {
    puts("missing");
    return;
  }
  IShellLinkW_GetPath(link, target, MAX_PATH, NULL, SLGP_RAWPATH);
  IShellLinkW_GetWorkingDirectory(link, folder, MAX_PATH);
  PrintUtf8(target);
  fputs("|", stdout);
  PrintUtf8(folder);
  fputs("\n", stdout);
}

static void PrintKey(const char* kind, HKEY root, const wchar_t* path) {
  HKEY key;
  if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    printf("key %s missing\n", kind);
    return;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    BYTE data[2048];
    DWORD nameLength = 256, dataLength = sizeof data - sizeof(wchar_t), type = 0;
    if (RegEnumValueW(key, index, name, &nameLength, NULL, &type, data, &dataLength) != ERROR_SUCCESS) break;
    printf("value %s ", kind);
    PrintUtf8(name);
    if (type == REG_SZ) {
      data[dataLength] = data[dataLength + 1] = 0;
      fputs("=sz:", stdout);
      PrintUtf8((const wchar_t*)data);
      fputs("\n", stdout);
    } else if (type == REG_DWORD) {
      printf("=dword:%lu\n", *(DWORD*)data);
    } else {
      printf("=type%lu\n", type);
    }
  }
  RegCloseKey(key);
}

int main(void) {
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  PrintShortcut("programs", CSIDL_COMMON_PROGRAMS);
  PrintShortcut("desktop", CSIDL_COMMON_DESKTOPDIRECTORY);
  PrintKey("settings", HKEY_CURRENT_USER, L"Software\\Corvelle Word Processor\\Install");
  PrintKey("uninstall", HKEY_LOCAL_MACHINE,
           L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvelle Word Processor");
  return 0;
}
