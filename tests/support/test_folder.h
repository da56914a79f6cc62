// Test support: a fresh folder per test on the prefix's drive C, and a clean setup state.
#pragma once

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

// A test that starts and ends with the process-wide setup state as at start-up: no destination,
// not portable, not silent, no installation log, logging not suppressed, no message answerer.
class SetupStateTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
