// Whether this program runs with administrator rights, and whether it may install for all users.
#include "system/elevation.h"

#include <windows.h>

#include <string>

#include "base/diagnostic_log.h"
#include "base/handles.h"
#include "base/utf_text.h"
#include "system/path_helpers.h"
#include "system/write_check.h"

bool IsProcessElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const TTokenHandle owner(token);
  TOKEN_ELEVATION elevation = {};
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return false;
  return elevation.TokenIsElevated != 0;
}

namespace {

// True for an administrator whose token is not split by elevation: elevation is off, so the
// token carries the administrators' rights as it is.
bool IsAdministratorWithoutElevation() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const TTokenHandle owner(token);
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size)) return false;
  if (type != TokenElevationTypeDefault) return false;
  BYTE administrators[SECURITY_MAX_SID_SIZE] = {};
  DWORD sidSize = sizeof administrators;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &sidSize)) return false;
  BOOL member = FALSE;
  const bool checked = CheckTokenMembership(nullptr, administrators, &member) != 0;
  return checked && member;
}

}  // namespace

TAllUsersCheck CheckAllUsersInstallation() {
  if (!IsProcessElevated() && !IsAdministratorWithoutElevation()) return {false, "no administrator rights"};
  const std::wstring programFiles = GetSpecialFolder(kCsidlProgramFiles);
  if (programFiles.empty()) return {false, "the program-files folder is unknown"};
  const DWORD error = TryCreatingFileIn(programFiles);
  if (error != 0) {
    return {false, WideToUtf8(programFiles) + " cannot be written, " + WindowsErrorText(error)};
  }
  return {true, {}};
}
