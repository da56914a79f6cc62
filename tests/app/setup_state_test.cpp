// The run's values that the wizard keeps and hands down: the files of the destination folder.
#include "app/setup_state.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts and ends without a destination, as a run starts.
class SetupStateTest : public testing::Test {
 protected:
  void SetUp() override { DestDir.clear(); }
  void TearDown() override { DestDir.clear(); }
};

TEST_F(SetupStateTest, DestPathNamesAFileOfTheDestination) {
  EXPECT_EQ(DestPath("cwp.exe"), L"cwp.exe");  // no destination yet
  DestDir = L"D:\\Traitement de texte";
  EXPECT_EQ(DestPath("cwp.exe"), L"D:\\Traitement de texte\\cwp.exe");
  DestDir = L"D:\\";
  EXPECT_EQ(DestPath("Install.log"), L"D:\\Install.log");
}

}  // namespace
