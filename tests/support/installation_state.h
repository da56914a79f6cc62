// Test support: tests that start and end with the installation's run-wide state as at start-up.
#pragma once

#include <gtest/gtest.h>

// No installation log, logging not suppressed, no message answerer: before the test and after
// it, whatever the test changed.
class InstallationStateTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
