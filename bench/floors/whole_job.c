/* Floor (c), the whole job: inflate then write the files (as floor b), then the two all-users
   shortcuts and the two registry keys that a silent installation leaves. */
#define COBJMACROS
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include "floor_files.h"
#include "inflate.h"

static const wchar_t kDestination[] = L"C:\\Program Files\\Corvelle";
static const wchar_t kProgram[] = L"C:\\Program Files\\Corvelle\\cwp.exe";
static const wchar_t kLinkName[] = L"\\Traitement de texte Corvelle.lnk";
static const wchar_t kDescription[] = L"Traitement de texte compact, rapide, puissant, et par dessus tout pratique";

/* A shortcut to the word processor in the special folder `csidl`. */
static void MakeShortcut(int csidl) {
  wchar_t path[MAX_PATH];
  if (FAILED(SHGetFolderPathW(NULL, csidl | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, path))) return;
  wcscat(path, kLinkName);
  IShellLinkW* link = NULL;
  if (FAILED(CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW, (void**)&link))) return;
  IShellLinkW_SetPath(link, kProgram);
  IShellLinkW_SetWorkingDirectory(link, kDestination);
  IShellLinkW_SetDescription(link, kDescription);
  IPersistFile* file = NULL;
  if (SUCCEEDED(IShellLinkW_QueryInterface(link, &IID_IPersistFile, (void**)&file))) {
    IPersistFile_Save(file, path, TRUE);
    IPersistFile_Release(file);
  }
  IShellLinkW_Release(link);
}

static void SetText(HKEY key, const wchar_t* name, const wchar_t* text) {
  RegSetValueExW(key, name, 0, REG_SZ, (const BYTE*)text, (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)));
}

static void SetNumber(HKEY key, const wchar_t* name, DWORD number) {
  RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)&number, sizeof number);
}

static void WriteRegistry(void) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Corvelle Word Processor\\Install", 0, NULL, 0, KEY_SET_VALUE, NULL,
                      &key, NULL) == ERROR_SUCCESS) {
    SetText(key, L"MAINDIR", kDestination);
    SetNumber(key, L"INSTALLTOALL", 1);
    SetNumber(key, L"DSKSHORTCUT", 1);
    SetNumber(key, L"LAUNCH", 1);
    RegCloseKey(key);
  }
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvelle Word Processor", 0, NULL, 0,
                      KEY_SET_VALUE, NULL, &key, NULL) == ERROR_SUCCESS) {
    SetText(key, L"DisplayIcon", kProgram);
    SetText(key, L"DisplayName", L"Traitement de texte Corvelle");
    SetText(key, L"DisplayVersion", L"5.0.0.12");
    SetNumber(key, L"EstimatedSize", 3072);
    SetText(key, L"Publisher", L"The Corvelle Word Processor Team");
    SetText(key, L"UninstallString", L"\"C:\\Program Files\\Corvelle\\cwp.exe\" -ui");
    SetText(key, L"QuietUninstallString", L"\"C:\\Program Files\\Corvelle\\cwp.exe\" -ui /S");
    SetText(key, L"InstallLocation", kDestination);
    SetNumber(key, L"NoModify", 1);
    SetNumber(key, L"NoRepair", 1);
    RegCloseKey(key);
  }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  size_t size = 0;
  const unsigned char* records = InflateFiles(&size);
  if (records == NULL || !WriteRecords(records, size)) return 2;
  CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  MakeShortcut(CSIDL_COMMON_PROGRAMS);
  MakeShortcut(CSIDL_COMMON_DESKTOPDIRECTORY);
  CoUninitialize();
  WriteRegistry();
  return 0;
}
