// Where the setup and the word processor load system DLLs from: the Windows system folder only.
#pragma once

// Restricts every later load of a DLL named without a path (the system DLLs the program loads
// on first use, and the DLLs those load in turn) to the Windows system folder: a DLL lying beside
// setup.exe or cwp.exe (or its uninstaller's temporary copy), or in the current folder, is never
// loaded. Called as the very first statement of each program, before any function of a DLL
// other than kernel32 and the C runtime.
// On a Windows that cannot restrict the search to the system folder (Windows 7 without its
// 2011 loader update) only the current folder is left out; the program runs on all the same.
void RestrictDllSearchToSystemFolder();

// Loads the named system DLL (a bare name, "ole32.dll") from the system folder now, for a program
// that calls system DLLs which load it by themselves on first need: Wine's own DLLs look for
// such a DLL in the program's folder first, whatever RestrictDllSearchToSystemFolder() said
// (Windows holds them to it). Once loaded, a DLL is found by its name and no folder is searched.
// Called after RestrictDllSearchToSystemFolder(). A DLL that cannot be loaded from the system
// folder (a Windows without that restriction) is left to load as it would have.
void PreloadSystemDll(const wchar_t* name);
