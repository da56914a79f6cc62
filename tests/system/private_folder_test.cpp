// Private folders: the access list built for each kind of owner, read back entry by entry, and
// folders made, held and refused against the real Win32 under Wine.
#include "system/private_folder.h"

#include <windows.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace {

using TBytes = std::vector<unsigned char>;

// A SID from its text form, written out independently of how the code under test makes it.
TBytes SidFromText(const wchar_t* text) {
  PSID sid = nullptr;
  if (!ConvertStringSidToSidW(text, &sid)) return {};
  const auto* first = static_cast<const unsigned char*>(sid);
  TBytes bytes(first, first + GetLengthSid(sid));
  LocalFree(sid);
  return bytes;
}

// The user this test program runs as.
TBytes ThisUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  std::vector<std::uint64_t> block(128);
  DWORD size = 0;
  const bool read =
      GetTokenInformation(token, TokenUser, block.data(), static_cast<DWORD>(block.size() * sizeof block[0]), &size);
  CloseHandle(token);
  if (!read) return {};
  const PSID sid = reinterpret_cast<const TOKEN_USER*>(block.data())->User.Sid;
  const auto* first = static_cast<const unsigned char*>(sid);
  return TBytes(first, first + GetLengthSid(sid));
}

std::wstring SidText(const void* sid) {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(const_cast<void*>(sid), &text)) return L"(no SID)";
  std::wstring result(text);
  LocalFree(text);
  return result;
}

TEST(PrivateFolderSecurityTest, ProtectedListGrantingFullControlInheritedInsideToTheOwnersAndNobodyElse) {
  const struct {
    const char* label;
    TFolderOwners owners;
    std::vector<TBytes> granted;  // in the order of the entries
  } cases[] = {
      {"administrators", TFolderOwners::kAdministrators, {SidFromText(L"S-1-5-32-544"), SidFromText(L"S-1-5-18")}},
      {"current user", TFolderOwners::kCurrentUser, {ThisUser()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const TBytes& sid : c.granted) ASSERT_FALSE(sid.empty());
    TFolderSecurity security = BuildPrivateFolderSecurity(c.owners);
    ASSERT_TRUE(security.Built()) << security.Error;
    EXPECT_EQ(security.Error, static_cast<DWORD>(ERROR_SUCCESS));
    PSECURITY_DESCRIPTOR descriptor = security.Descriptor.data();
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor));
    EXPECT_EQ(GetSecurityDescriptorLength(descriptor), security.Descriptor.size());

    // One block, a list present and protected from the parent; nothing defaulted, no system list.
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_EQ(control, SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED);
    PSID owner = nullptr;
    PSID group = nullptr;
    BOOL defaulted = FALSE;
    ASSERT_TRUE(GetSecurityDescriptorOwner(descriptor, &owner, &defaulted));
    EXPECT_EQ(owner, nullptr);
    ASSERT_TRUE(GetSecurityDescriptorGroup(descriptor, &group, &defaulted));
    EXPECT_EQ(group, nullptr);

    // Exactly one entry per owner: allowed, full control, inherited by files and folders inside
    // (and applying to the folder itself, so neither inherit-only nor itself inherited).
    BOOL present = FALSE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
    ASSERT_TRUE(present);
    ASSERT_NE(acl, nullptr);
    EXPECT_FALSE(defaulted);
    ACL_SIZE_INFORMATION sizes = {};
    ASSERT_TRUE(GetAclInformation(acl, &sizes, sizeof sizes, AclSizeInformation));
    ASSERT_EQ(sizes.AceCount, c.granted.size());
    for (DWORD index = 0; index < sizes.AceCount; ++index) {
      void* entry = nullptr;
      ASSERT_TRUE(GetAce(acl, index, &entry));
      const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
      EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << index;
      EXPECT_EQ(allowed->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) << index;
      EXPECT_EQ(allowed->Mask, static_cast<DWORD>(FILE_ALL_ACCESS)) << index;
      const void* sid = &allowed->SidStart;
      EXPECT_TRUE(EqualSid(const_cast<void*>(sid), const_cast<unsigned char*>(c.granted[index].data())))
          << index << ": " << testing::PrintToString(SidText(sid)) << " instead of "
          << testing::PrintToString(SidText(c.granted[index].data()));
    }
  }
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(PrivateFolderTest, TakesTheFirstFreeNameAndCannotBeRenamedOrRemovedWhileHeld) {
  for (const TFolderOwners owners : {TFolderOwners::kAdministrators, TFolderOwners::kCurrentUser}) {
    SCOPED_TRACE(owners == TFolderOwners::kAdministrators ? "administrators" : "current user");
    const std::wstring parent = FreshTestFolder();
    // Someone else's folder of the first name, and a file of the second: neither is taken over.
    ASSERT_TRUE(CreateDirectoryW((parent + L"Corvelle-uninstall-7-0").c_str(), nullptr));
    WriteFileForTest(parent + L"Corvelle-uninstall-7-1", "planted");

    TPrivateFolder folder = MakePrivateFolder(parent, L"Corvelle-uninstall-7-", owners);
    ASSERT_TRUE(folder.Made()) << folder.Error;
    EXPECT_EQ(folder.Path, parent + L"Corvelle-uninstall-7-2\\");
    EXPECT_TRUE(folder.Handle.Valid());
    EXPECT_TRUE(IsFolder(parent + L"Corvelle-uninstall-7-0"));
    std::string planted;
    ASSERT_TRUE(ReadWholeFileForTest(parent + L"Corvelle-uninstall-7-1", planted));
    EXPECT_EQ(planted, "planted");

    // Files go in as usual; the folder itself stays where it is while held.
    const std::wstring made = parent + L"Corvelle-uninstall-7-2";
    WriteFileForTest(folder.Path + L"cwp-uninstall.exe", "copy");
    EXPECT_FALSE(MoveFileW(made.c_str(), (parent + L"elsewhere").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    ASSERT_TRUE(DeleteFileW((folder.Path + L"cwp-uninstall.exe").c_str()));
    EXPECT_FALSE(RemoveDirectoryW(made.c_str()));

    folder.Handle.Reset();
    EXPECT_TRUE(MoveFileW(made.c_str(), (parent + L"elsewhere").c_str())) << GetLastError();
    RemoveTree(parent);
  }
}

TEST(PrivateFolderTest, NoFolderAndWindowsReasonWhenNoneCanBeMade) {
  const std::wstring parent = FreshTestFolder();
  WriteFileForTest(parent + L"a file", "");
  const std::wstring full = parent + L"full\\";
  ASSERT_TRUE(CreateDirectoryW(full.c_str(), nullptr));
  for (int n = 0; n < 100; ++n) ASSERT_TRUE(CreateDirectoryW((full + L"x-" + std::to_wstring(n)).c_str(), nullptr));
  const struct {
    const char* label;
    std::wstring parent;
    DWORD error;
  } cases[] = {
      {"the parent missing", parent + L"missing\\", ERROR_PATH_NOT_FOUND},
      {"the parent a file", parent + L"a file\\", ERROR_PATH_NOT_FOUND},
      {"every name taken", full, ERROR_ALREADY_EXISTS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TPrivateFolder folder = MakePrivateFolder(c.parent, L"x-", TFolderOwners::kAdministrators);
    EXPECT_FALSE(folder.Made());
    EXPECT_TRUE(folder.Path.empty());
    EXPECT_FALSE(folder.Handle.Valid());
    EXPECT_EQ(folder.Error, c.error);
  }
  EXPECT_EQ(GetFileAttributesW((full + L"x-100").c_str()), INVALID_FILE_ATTRIBUTES);
  RemoveTree(parent);
}

TEST(PrivateTemporaryParentsTest, SystemTempFirstWhenItExistsThenTheWindowsTempForAdministrators) {
  wchar_t buffer[MAX_PATH + 1];
  const UINT length = GetSystemWindowsDirectoryW(buffer, MAX_PATH + 1);
  ASSERT_GT(length, 0u);
  const std::wstring windows = std::wstring(buffer, length) + L"\\";
  ASSERT_EQ(GetFileAttributesW((windows + L"SystemTemp").c_str()), INVALID_FILE_ATTRIBUTES)
      << "the prefix has a SystemTemp folder already";
  EXPECT_EQ(PrivateTemporaryParents(TFolderOwners::kAdministrators), std::vector<std::wstring>{windows + L"Temp\\"});

  ASSERT_TRUE(CreateDirectoryW((windows + L"SystemTemp").c_str(), nullptr));
  const std::vector<std::wstring> both = PrivateTemporaryParents(TFolderOwners::kAdministrators);
  RemoveDirectoryW((windows + L"SystemTemp").c_str());
  EXPECT_EQ(both, (std::vector<std::wstring>{windows + L"SystemTemp\\", windows + L"Temp\\"}));

  const DWORD tempLength = GetTempPathW(MAX_PATH + 1, buffer);
  ASSERT_GT(tempLength, 0u);
  EXPECT_EQ(PrivateTemporaryParents(TFolderOwners::kCurrentUser),
            std::vector<std::wstring>{std::wstring(buffer, tempLength)});
}

}  // namespace
