// The run's values that the wizard keeps and hands down: the files of the destination folder,
// and who the installation is for.
#include "app/setup_state.h"

#include <gtest/gtest.h>

#include <optional>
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

// Who the installation is for: the switch when there is one, the current user without the
// rights for all users, the user's own installation updated as it is, else all users.
TEST(DecideScopeTest, TheSwitchThenTheRightsThenTheInstallationThere) {
  using enum TInstallScope;
  const struct {
    const char* label;
    std::optional<TInstallScope> asked;
    TScopeFindings found;
    TInstallScope scope;
  } cases[] = {
      {"a first installation with the rights", std::nullopt, {true, L"", L""}, kAllUsers},
      {"a first installation without them", std::nullopt, {false, L"", L""}, kCurrentUser},
      {"the user's own found by a run with the rights", std::nullopt, {true, L"C:\\Own", L""}, kCurrentUser},
      {"both kinds found by a run with the rights", std::nullopt, {true, L"C:\\Own", L"C:\\Machine"}, kAllUsers},
      {"only the machine's found without the rights", std::nullopt, {false, L"", L"C:\\Machine"}, kCurrentUser},
      {"/ALLUSERS over the user's own", kAllUsers, {true, L"C:\\Own", L""}, kAllUsers},
      {"/CURRENTUSER with the rights", kCurrentUser, {true, L"", L"C:\\Machine"}, kCurrentUser},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideScope(c.asked, c.found), c.scope) << c.label;
}

}  // namespace
