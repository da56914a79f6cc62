// Test support: a fresh folder per test on the prefix's drive C, and whole files read and written.
#pragma once

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

// Removes a folder and everything in it; a missing folder is fine.
void RemoveTree(const std::wstring& path);

// A fresh, empty folder for the running test, "C:\corvelle-tests\<suite>.<test>\" (with the
// final backslash). Whatever an earlier run left there is removed first.
std::wstring FreshTestFolder();

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFileForTest(const std::wstring& path, std::string& bytes);

// Writes a whole file, creating it anew.
void WriteFileForTest(const std::wstring& path, const std::string& bytes);

// Gives an existing file the UTC moment as its last-write time.
void SetWriteTimeForTest(const std::wstring& path, const FILETIME& utc);
