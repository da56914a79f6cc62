// Private folders: new folders made with an explicit, protected access-control list, so that
// no one but their owners may enter, change, rename or remove them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/handles.h"

// Who owns a private folder, and so who alone may use it.
enum class TFolderOwners : std::uint8_t {
  kAdministrators,  // the Administrators group and SYSTEM: for a program with administrator rights
  kCurrentUser,     // the user of this process's token, and no one else
};

// A security descriptor in one block of memory (self-relative), ready for SECURITY_ATTRIBUTES.
struct TFolderSecurity {
  std::vector<unsigned char> Descriptor;  // empty when it could not be built
  DWORD Error = ERROR_SUCCESS;            // then Windows' reason

  bool Built() const { return !Descriptor.empty(); }
};

// Builds the descriptor of a private folder for `owners`: a DACL marked protected (nothing is
// inherited from the parent folder) that grants full control (FILE_ALL_ACCESS), passed on to
// every file and folder inside (object and container inherit), to each owner and to nobody
// else. No owner, group or system list: Windows takes the owner and group from the token.
// On failure (the token's user cannot be read, Windows refuses a SID or the list) the
// descriptor is empty and Error holds Windows' code; nothing else is left behind.
TFolderSecurity BuildPrivateFolderSecurity(TFolderOwners owners);

// The parents a private temporary folder for `owners` may go to, best first, each ending in a
// backslash. Administrators: the system's own temporary folder that only administrators and
// SYSTEM can enter (the Windows folder's "SystemTemp", on the Windows versions that have it),
// then the Windows folder's "Temp" (where other users may create entries but never remove or
// change one of someone else). The current user: the user's temporary folder. Empty when
// Windows names none of them; nothing is created.
std::vector<std::wstring> PrivateTemporaryParents(TFolderOwners owners);

// A private folder made for this process, held open.
struct TPrivateFolder {
  std::wstring Path;            // ending in a backslash; empty when no folder was made
  TFileHandle Handle;           // open without delete sharing: the folder cannot be renamed or removed
  DWORD Error = ERROR_SUCCESS;  // when no folder was made: Windows' reason

  bool Made() const { return !Path.empty(); }
};

// Makes a new folder `parent` + `namePrefix` + n, with the first n from 0 that names nothing
// yet (an existing name is never reused, whoever made it), carrying the private descriptor of
// `owners` from the moment it exists, and opens it without delete sharing. Up to 100 names are
// tried. On failure (no descriptor, the parent missing or refusing, every name taken, the new
// folder not openable) no folder is left and Error holds Windows' code.
TPrivateFolder MakePrivateFolder(const std::wstring& parent, std::wstring_view namePrefix, TFolderOwners owners);
