// Private folders: new folders made with an explicit, protected access-control list, so that
// no one but their owners may enter, change, rename or remove them.
#include "system/private_folder.h"

#include <cstddef>
#include <utility>

#include "system/path_helpers.h"

namespace {

constexpr unsigned kNameAttempts = 100;
// Everything a folder or a file allows: read, write, run, delete, change its list and owner.
constexpr DWORD kFullControl = FILE_ALL_ACCESS;
// Each entry is passed on to the files (object) and the folders (container) made inside.
constexpr BYTE kInheritedInside = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;

using TBytes = std::vector<unsigned char>;

TFolderSecurity Failed(DWORD error) { return {{}, error}; }

// A well-known SID of this machine, or an empty block with the reason in `error`.
TBytes WellKnownSid(WELL_KNOWN_SID_TYPE type, DWORD& error) {
  TBytes sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) {
    error = GetLastError();
    return {};
  }
  sid.resize(size);
  return sid;
}

// The SID of the user this process runs as, read from its token, or an empty block with the
// reason in `error`.
TBytes TokenUserSid(DWORD& error) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    error = GetLastError();
    return {};
  }
  const TTokenHandle owner(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) {
    error = GetLastError();
    return {};
  }
  // TOKEN_USER points into the same block; kept as whole words for its alignment.
  std::vector<std::uint64_t> block((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  if (!GetTokenInformation(token, TokenUser, block.data(), size, &size)) {
    error = GetLastError();
    return {};
  }
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(block.data())->User.Sid;
  if (!IsValidSid(sid)) {
    error = ERROR_INVALID_SID;
    return {};
  }
  const auto* first = static_cast<const unsigned char*>(sid);
  return TBytes(first, first + GetLengthSid(sid));
}

// The SIDs granted full control, in the order of their entries.
std::vector<TBytes> OwnerSids(TFolderOwners owners, DWORD& error) {
  std::vector<TBytes> sids;
  if (owners == TFolderOwners::kAdministrators) {
    sids.push_back(WellKnownSid(WinBuiltinAdministratorsSid, error));
    sids.push_back(WellKnownSid(WinLocalSystemSid, error));
  } else {
    sids.push_back(TokenUserSid(error));
  }
  for (const TBytes& sid : sids) {
    if (sid.empty()) return {};
  }
  return sids;
}

// True when `path` names a folder as it is now.
bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

TFolderSecurity BuildPrivateFolderSecurity(TFolderOwners owners) {
  // 1. Who is granted everything.
  DWORD error = ERROR_SUCCESS;
  std::vector<TBytes> sids = OwnerSids(owners, error);
  if (sids.empty()) return Failed(error);

  // 2. The list: one entry allowing full control per SID, and no other entry.
  std::size_t aclSize = sizeof(ACL);
  for (const TBytes& sid : sids) aclSize += offsetof(ACCESS_ALLOWED_ACE, SidStart) + sid.size();
  aclSize = (aclSize + sizeof(DWORD) - 1) & ~(sizeof(DWORD) - 1);
  std::vector<DWORD> aclWords(aclSize / sizeof(DWORD));
  auto* acl = reinterpret_cast<ACL*>(aclWords.data());
  if (!InitializeAcl(acl, static_cast<DWORD>(aclSize), ACL_REVISION)) return Failed(GetLastError());
  for (TBytes& sid : sids) {
    if (!AddAccessAllowedAceEx(acl, ACL_REVISION, kInheritedInside, kFullControl, sid.data())) {
      return Failed(GetLastError());
    }
  }

  // 3. The descriptor: that list, protected, so that the parent folder's inheritable entries
  //    never reach the folder and whatever is made inside it.
  SECURITY_DESCRIPTOR absolute = {};
  if (!InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE) ||
      !SetSecurityDescriptorControl(&absolute, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
    return Failed(GetLastError());
  }

  // 4. In one block, which owns its list and moves as plain bytes.
  DWORD size = 0;
  MakeSelfRelativeSD(&absolute, nullptr, &size);
  if (size == 0) return Failed(GetLastError());
  TBytes descriptor(size);
  if (!MakeSelfRelativeSD(&absolute, descriptor.data(), &size)) return Failed(GetLastError());
  return {std::move(descriptor), ERROR_SUCCESS};
}

std::vector<std::wstring> PrivateTemporaryParents(TFolderOwners owners) {
  std::vector<std::wstring> parents;
  wchar_t buffer[MAX_PATH + 1];
  if (owners == TFolderOwners::kCurrentUser) {
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return parents;
    std::wstring temp(buffer, length);
    IncludeBackslash(temp);
    parents.push_back(std::move(temp));
    return parents;
  }
  // The Windows folder as the system knows it, not as the environment (which the user who
  // started the program sets) says.
  const UINT length = GetSystemWindowsDirectoryW(buffer, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return parents;
  std::wstring windows(buffer, length);
  IncludeBackslash(windows);
  if (IsFolder(windows + L"SystemTemp")) parents.push_back(windows + L"SystemTemp\\");
  parents.push_back(windows + L"Temp\\");
  return parents;
}

TPrivateFolder MakePrivateFolder(const std::wstring& parent, std::wstring_view namePrefix, TFolderOwners owners) {
  TPrivateFolder folder;
  const TFolderSecurity security = BuildPrivateFolderSecurity(owners);
  if (!security.Built()) {
    folder.Error = security.Error;
    return folder;
  }
  // Windows only reads the descriptor; SECURITY_ATTRIBUTES just lacks the const.
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, const_cast<unsigned char*>(security.Descriptor.data()), FALSE};
  std::wstring base = parent;
  IncludeBackslash(base);
  base += namePrefix;
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::wstring path = base + std::to_wstring(attempt);
    // The list is the folder's from the moment it exists: there is no instant in which it
    // carries the parent's entries.
    if (!CreateDirectoryW(path.c_str(), &attributes)) {
      folder.Error = GetLastError();
      // Made by someone else, perhaps to be found and used by us: never taken over.
      if (folder.Error == ERROR_ALREADY_EXISTS) continue;
      return folder;
    }
    // Held without delete sharing: renaming or removing a folder opens it for deletion, which
    // Windows now refuses to everyone until the handle is closed.
    TFileHandle handle(CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid()) {
      folder.Error = GetLastError();
      RemoveDirectoryW(path.c_str());
      return folder;
    }
    folder.Path = path + L'\\';
    folder.Handle = std::move(handle);
    folder.Error = ERROR_SUCCESS;
    return folder;
  }
  return folder;
}
