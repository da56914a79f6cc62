// Whether this program runs with administrator rights.
#pragma once

// True when the process's token is elevated: the user confirmed the administrator prompt, or
// the program was started from an elevated program. False when Windows cannot tell (the token
// cannot be read), which is the cautious answer wherever it decides how much to trust.
bool IsProcessElevated();
