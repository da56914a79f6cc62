// The install plan: which payload files one installation writes, where, and which are logged.
#include "install/install_plan.h"

#include <windows.h>

#include "app/setup_state.h"
#include "install/install_log.h"
#include "install/stamp_files.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "toolkit/utf_text.h"

bool ForceOverwrite = false;

namespace {

// Requests of one installation, as UTF-8 names relative to their folder.
constexpr char kProgramEntry[] = "cwp.exe";
constexpr char kLicenceEntry[] = "Licence.txt";
constexpr char kTemplatesEntry[] = "Mod\xC3\xA8les de document\\";
constexpr char kSnippetsEntry[] = "Collections d'inserts\\";

// Marks an UpdateList line whose file the user may have edited and must keep.
constexpr char kKeepMarker[] = "\t!";

// Whether the record has to be written over what lies at `target`.
bool NeedsWriting(const TAttachedFile& record, const std::wstring& target, TPlanMode mode) {
  if (mode == kAlwaysWrite || !FileExists(target)) return true;
  if (mode == kKeepExisting) return false;
  // A copy dated differently, earlier or later, is replaced. Payload time stamps lie on even
  // seconds, so an unchanged copy reads back with exactly the record's value.
  return GetFileDate(target) != record.Time;
}

// Plans one record under `folder` unless the mode keeps what is there.
void Decide(TAttachedFiles& files, const TAttachedFile& record, const std::wstring& folder, TPlanMode mode,
            TPlanMode requestedMode) {
  std::wstring target = folder;
  IncludeBackslash(target);
  target += record.Name;
  if (!NeedsWriting(record, target, mode)) return;

  files.Plan.push_back({&record, target, LogSuppressionCount() == 0});
  if (!IsPathPrefix(target, PublicFolder)) return;
  // The marker follows what the caller asked for, not what ForceOverwrite made of it: a later
  // update keeps the user's edits to these files.
  std::string line = WideToUtf8(target);
  if (requestedMode == kKeepExisting) line += kKeepMarker;
  files.UpdateList.Add(std::move(line));
}

}  // namespace

void AddToPlan(TAttachedFiles& files, std::string_view entry, const std::wstring& folder, TPlanMode mode) {
  const TPlanMode requestedMode = mode;
  if (ForceOverwrite) mode = kAlwaysWrite;

  const std::wstring name = Utf8ToWide(entry);
  const bool folderRequest = !name.empty() && name.back() == L'\\';
  for (const TAttachedFile& record : files.Files) {
    if (folderRequest) {
      if (IsPathPrefix(record.Name, name)) Decide(files, record, folder, mode, requestedMode);
    } else if (SameText(record.Name, name)) {
      // Only the first record of that name counts.
      Decide(files, record, folder, mode, requestedMode);
      return;
    }
  }
}

void BuildPlan(TAttachedFiles& files, TDateTime& installStamp) {
  // 1. A normal installation writes every file; a portable one keeps what the user has.
  ForceOverwrite = !IsPortable();

  // 2-3. The program files go into the destination folder.
  AddToPlan(files, kProgramEntry, DestDir, kReplaceIfChanged);
  AddToPlan(files, kLicenceEntry, DestDir, kReplaceIfChanged);

  // 4. Made before logging is suppressed, so the data folders it creates are logged.
  const std::wstring dataFolder = GetDataFolder(kPublicData);

  // 5-8. Templates and snippets are shared data, left out of the installation log.
  SuppressLog();
  AddToPlan(files, kTemplatesEntry, dataFolder, kKeepExisting);
  AddToPlan(files, kSnippetsEntry, dataFolder, kKeepExisting);
  ResumeLog();

  // 9. Only a normal installation leaves an install stamp.
  if (!IsPortable()) installStamp = WriteInstallStamp();
}
