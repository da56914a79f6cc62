// Whether this program runs with administrator rights, and whether it may install for all users.
#pragma once

#include <string>

// True when the process's token is elevated: the user confirmed the administrator prompt, or
// the program was started from an elevated program. False when Windows cannot tell (the token
// cannot be read), which is the cautious answer wherever it decides how much to trust.
bool IsProcessElevated();

// Whether an installation for all users can go ahead, and why not.
struct TAllUsersCheck {
  bool Possible = false;
  std::string Reason;  // when not possible: what is missing, in the diagnostic log's words
};

// An installation for all users needs administrator rights (an elevated token, or an
// administrator's token where elevation is off) and a program-files folder this process can
// really write: a uniquely named file is made there and deleted at once. Rights alone do not
// tell, as a policy or the folder's own permissions may still refuse the write.
TAllUsersCheck CheckAllUsersInstallation();
