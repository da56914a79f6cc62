// Test support: tests that start and end with the installation's run-wide state as at start-up.
#include "tests/support/installation_state.h"

#include "install/install_log.h"
#include "texts/message_box.h"

namespace {

void ResetInstallationState() {
  delete InstallLog;
  InstallLog = nullptr;
  InstallLogPath.clear();
  while (LogSuppressionCount() > 0) ResumeLog();
  SetMessageAnswerer(nullptr);
}

}  // namespace

void InstallationStateTest::SetUp() { ResetInstallationState(); }

void InstallationStateTest::TearDown() { ResetInstallationState(); }
