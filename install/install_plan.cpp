// The install plan: which payload files one installation writes, where, and which are logged.
#include "install/install_plan.h"

#include "base/utf_text.h"
#include "system/file_dates.h"
#include "system/path_helpers.h"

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
void Decide(TInstallPlan& plan, const TAttachedFile& record, const std::wstring& folder, TPlanMode mode,
            TPlanMode requestedMode, TLogging logging) {
  std::wstring target = folder;
  IncludeBackslash(target);
  target += record.Name;
  if (!NeedsWriting(record, target, mode)) return;

  plan.Items.push_back({&record, target, logging == TLogging::kLogged});
  if (!IsPathPrefix(target, plan.PublicFolder)) return;
  // The marker follows what the caller asked for, not what ForceOverwrite made of it: a later
  // update keeps the user's edits to these files.
  std::string line = WideToUtf8(target);
  if (requestedMode == kKeepExisting) line += kKeepMarker;
  plan.UpdateList.Add(std::move(line));
}

}  // namespace

void AddToPlan(TInstallPlan& plan, const std::vector<TAttachedFile>& records, std::string_view entry,
               const std::wstring& folder, TPlanMode mode, TLogging logging) {
  const TPlanMode requestedMode = mode;
  if (plan.ForceOverwrite) mode = kAlwaysWrite;

  const std::wstring name = Utf8ToWide(entry);
  const bool folderRequest = !name.empty() && name.back() == L'\\';
  for (const TAttachedFile& record : records) {
    if (folderRequest) {
      if (IsPathPrefix(record.Name, name)) Decide(plan, record, folder, mode, requestedMode, logging);
    } else if (SameText(record.Name, name)) {
      // Only the first record of that name counts.
      Decide(plan, record, folder, mode, requestedMode, logging);
      return;
    }
  }
}

TInstallPlan BuildPlan(const std::vector<TAttachedFile>& records, const TPlanInputs& inputs) {
  TInstallPlan plan;
  plan.ForceOverwrite = inputs.Kind == TInstallKind::kNormal;
  plan.PublicFolder = inputs.PublicFolder;

  // The program files go into the destination folder and the installation log.
  AddToPlan(plan, records, kProgramEntry, inputs.Destination, kReplaceIfChanged, TLogging::kLogged);
  AddToPlan(plan, records, kLicenceEntry, inputs.Destination, kReplaceIfChanged, TLogging::kLogged);

  // Templates and snippets are shared data, left out of the installation log.
  AddToPlan(plan, records, kTemplatesEntry, inputs.DataFolder, kKeepExisting, TLogging::kUnlogged);
  AddToPlan(plan, records, kSnippetsEntry, inputs.DataFolder, kKeepExisting, TLogging::kUnlogged);
  return plan;
}
