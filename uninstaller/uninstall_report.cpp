// What an uninstallation tells: its exit code, the message for the user, the lines of the log.
#include "uninstaller/uninstall_report.h"

#include <algorithm>

#include "base/diagnostic_log.h"
#include "base/utf_text.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"
#include "texts/uninstall_texts.h"

namespace {

// How many items the user's message lists before it only counts the rest.
constexpr std::size_t kListedItems = 12;

std::string ItemName(const TUninstallItem& item) {
  if (item.Target == TUninstallTarget::kRegistryKey)
    return WideToUtf8(RegistryKeyName(RegistryRootKey(item.RegistryRoot), item.Path));
  return WideToUtf8(item.Path);
}

bool KeptSomethingOfTheUser(const TUninstallResult& result) {
  return std::ranges::any_of(result.Records, [](const TUninstallRecord& record) {
    return record.Outcome == TRemovalOutcome::kKeptEdited ||
           (record.Outcome == TRemovalOutcome::kKeptNotEmpty && record.Item.Target == TUninstallTarget::kFolder);
  });
}

}  // namespace

std::int32_t UninstallExitCode(const TUninstallResult& result) {
  if (result.Scope == TUninstallScope::kInstallation && result.EverythingRemoved()) return kUninstallFinished;
  return kUninstallIncomplete;
}

std::wstring RegistryKeyName(HKEY root, const std::wstring& key) {
  if (root == HKEY_LOCAL_MACHINE) return L"HKLM\\" + key;
  if (root == HKEY_CURRENT_USER) return L"HKCU\\" + key;
  return key;
}

std::string UninstallRecordLine(const TUninstallRecord& record) {
  const std::string name = ItemName(record.Item);
  switch (record.Outcome) {
    case TRemovalOutcome::kRemoved:
      return "Removed: " + name;
    case TRemovalOutcome::kAlreadyGone:
      return "Already gone: " + name;
    case TRemovalOutcome::kKeptNotEmpty:
      return "Kept, not empty: " + name;
    case TRemovalOutcome::kKeptEdited:
      return "Kept, edited by the user: " + name;
    case TRemovalOutcome::kLeftToCaller:
      return "Left for the end (the running program): " + name;
    case TRemovalOutcome::kSkipped:
      return "Skipped, outside the installation's folders: " + name;
    case TRemovalOutcome::kKeptForOther:
      return "Kept, shared with the installation registered in another folder: " + name;
    case TRemovalOutcome::kFailed:
      break;
  }
  const std::string what =
      record.Item.Action == TUninstallAction::kKeepUnread ? "Not read, its files kept: " : "Not removed: ";
  return what + name + ": " + WindowsErrorText(record.Error);
}

std::vector<std::string> NotRemovedLines(const TUninstallResult& result, std::size_t limit) {
  std::vector<std::string> lines;
  std::size_t count = 0;
  for (const TUninstallRecord& record : result.Records) {
    const bool skipped = record.Outcome == TRemovalOutcome::kSkipped;
    if (!skipped && record.Outcome != TRemovalOutcome::kFailed) continue;
    if (++count > limit) continue;
    if (skipped) {
      lines.push_back(FormatText(UninstallSkippedLineFmt[CurrentLanguage], {ItemName(record.Item)}));
    } else {
      lines.push_back(ItemName(record.Item) + " (" + WindowsErrorText(record.Error) + ")");
    }
  }
  // Skipped lines past those the plan lists are only counted; they add to the rest.
  count += result.UnlistedSkips;
  if (count > limit) {
    lines.push_back(FormatText(UninstallMoreItemsFmt[CurrentLanguage], {std::to_string(count - limit)}));
  }
  return lines;
}

std::string UninstallMessage(const TUninstallResult& result, const std::wstring& destination) {
  std::string message;
  if (result.Scope == TUninstallScope::kPortableCopy) {
    return FormatText(UninstallPortableFmt[CurrentLanguage], {WideToUtf8(destination)});
  }
  // Without Install.log the user is told which file is missing; the Windows error is the log's.
  const std::string installLog = WideToUtf8(CombinePath(destination, kInstallLogName));
  if (result.Scope == TUninstallScope::kRegistryOnly && !result.OtherInstallation.empty()) {
    // The registry entries are the other installation's: nothing at all was removed.
    return FormatText(UninstallNoLogOtherFmt[CurrentLanguage], {installLog, WideToUtf8(result.OtherInstallation)});
  }
  if (result.Scope == TUninstallScope::kRegistryOnly) {
    message = FormatText(UninstallNoLogFmt[CurrentLanguage], {installLog, WideToUtf8(destination)});
  } else if (UninstallExitCode(result) == kUninstallFinished) {
    message = UninstallDone[CurrentLanguage];
  } else {
    std::string list;
    for (const std::string& line : NotRemovedLines(result, kListedItems)) list += (list.empty() ? "" : "\r") + line;
    message = FormatText(UninstallIncompleteFmt[CurrentLanguage], {list});
  }
  if (KeptSomethingOfTheUser(result)) message += std::string("\r\r") + UninstallKeptNote[CurrentLanguage];
  if (!result.OtherInstallation.empty()) {
    message +=
        "\r\r" + FormatText(UninstallOtherInstallationFmt[CurrentLanguage], {WideToUtf8(result.OtherInstallation)});
  }
  return message;
}
