// Fuzz target of the uninstaller's planning: from any Install.log and Update.log, no file,
// folder or shortcut it plans to remove lies outside the installation's folders, as Windows
// would read the path; each file is planned once; the skipped lines add up.
//
// Input: the bytes of Install.log, then optionally the line "#Update.log" and the bytes of
// Update.log (without that line, Update.log does not exist).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "install/uninstall_planning.h"

namespace {

constexpr std::string_view kUpdateLogMarker = "\n#Update.log\n";

// The installation the target plans for: a destination below a folder of the user's own, so
// that a level above it may be removed too, and the folders of Wine's default profile.
constexpr std::wstring_view kDestination = L"C:\\Outils\\Corvelle\\";
constexpr std::wstring_view kDataRoot = L"C:\\ProgramData\\Corvelle\\";
constexpr std::wstring_view kShortcutName = L"Traitement de texte Corvelle.lnk";
const std::vector<std::wstring> kShortcutFolders = {
    L"C:\\users\\Public\\Desktop\\",
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\",
    L"C:\\users\\corvelle\\Desktop\\",
    L"C:\\users\\corvelle\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\",
};
const std::vector<std::wstring> kShellFolders = {
    L"C:\\users\\Public\\Desktop\\",
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\",
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\",
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\StartUp\\",
    L"C:\\users\\corvelle\\",
    L"C:\\users\\corvelle\\Desktop\\",
    L"C:\\users\\corvelle\\Documents\\",
    L"C:\\users\\corvelle\\AppData\\Roaming\\",
    L"C:\\users\\corvelle\\AppData\\Local\\",
    L"C:\\users\\corvelle\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\",
    L"C:\\users\\corvelle\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\",
    L"C:\\ProgramData\\",
    L"C:\\users\\Public\\Documents\\",
    L"C:\\windows\\",
    L"C:\\windows\\system32\\",
    L"C:\\Program Files\\",
    L"C:\\Program Files (x86)\\",
    L"C:\\Program Files\\Common Files\\",
};

// The planning's comparison in this target: ASCII letters in upper case, nothing else changed.
std::wstring AsciiUpperCase(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& ch : upper) {
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
  }
  return upper;
}

// ---- How Windows reads a path, written for this target alone ----

// A path as Windows resolves it: its drive letter and its parts, in upper case.
struct TResolvedPath {
  wchar_t Drive = 0;
  std::vector<std::wstring> Parts;
};

bool IsDevice(std::wstring_view part) {
  std::wstring stem(part.substr(0, part.find(L'.')));
  while (!stem.empty() && (stem.back() == L' ')) stem.pop_back();
  stem = AsciiUpperCase(stem);
  if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" || stem == L"CONOUT$" ||
      stem == L"CLOCK$") {
    return true;
  }
  if (stem.size() != 4 || (stem.substr(0, 3) != L"COM" && stem.substr(0, 3) != L"LPT")) return false;
  const wchar_t digit = stem[3];
  return (digit >= L'0' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// Nothing for a path this model does not let name a file of a drive: a device namespace
// ("\\?\", "\\.\"), a share, a relative or drive-relative path ("C:x"), a stream (a colon past
// the drive), a control character or wildcard, a device name. Otherwise "/" reads as "\",
// empty and "." parts go, ".." climbs (never above the drive) and each part loses its trailing
// dots and blanks.
std::optional<TResolvedPath> Resolve(std::wstring_view path) {
  std::wstring text(path);
  std::replace(text.begin(), text.end(), L'/', L'\\');
  if (text.size() < 3 || text[1] != L':' || text[2] != L'\\') return std::nullopt;
  const wchar_t drive = AsciiUpperCase(text.substr(0, 1))[0];
  if (drive < L'A' || drive > L'Z') return std::nullopt;
  TResolvedPath resolved{drive, {}};
  std::size_t start = 3;
  while (start <= text.size()) {
    std::size_t end = text.find(L'\\', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring part = text.substr(start, end - start);
    start = end + 1;
    if (part == L"..") {
      if (!resolved.Parts.empty()) resolved.Parts.pop_back();
      continue;
    }
    while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
    if (part.empty()) continue;
    for (const wchar_t ch : part) {
      if (ch < 0x20 || ch == L':' || ch == L'*' || ch == L'?' || ch == L'"' || ch == L'<' || ch == L'>' || ch == L'|') {
        return std::nullopt;
      }
    }
    if (IsDevice(part)) return std::nullopt;
    resolved.Parts.push_back(AsciiUpperCase(part));
  }
  return resolved;
}

TResolvedPath Known(std::wstring_view folder) { return *Resolve(folder); }

std::vector<TResolvedPath> AllKnown(const std::vector<std::wstring>& folders) {
  std::vector<TResolvedPath> resolved;
  for (const std::wstring& folder : folders) resolved.push_back(Known(folder));
  return resolved;
}

// The fixed folders as the model reads them, once.
const TResolvedPath kResolvedDestination = Known(kDestination);
const TResolvedPath kResolvedDataRoot = Known(kDataRoot);
const std::vector<TResolvedPath> kResolvedShortcutFolders = AllKnown(kShortcutFolders);
const std::vector<TResolvedPath> kResolvedShellFolders = AllKnown(kShellFolders);
const std::wstring kUpperShortcutName = AsciiUpperCase(kShortcutName);

bool Equal(const TResolvedPath& a, const TResolvedPath& b) { return a.Drive == b.Drive && a.Parts == b.Parts; }

// True when `path` lies strictly inside `folder`.
bool Within(const TResolvedPath& path, const TResolvedPath& folder) {
  return path.Drive == folder.Drive && path.Parts.size() > folder.Parts.size() &&
         std::equal(folder.Parts.begin(), folder.Parts.end(), path.Parts.begin());
}

// ---- The property ----

void Fail() { std::abort(); }

// A file the plan may remove: inside the destination or the data root, or the installation's
// shortcut in one of the shortcut folders.
void CheckFile(const std::wstring& path) {
  const std::optional<TResolvedPath> file = Resolve(path);
  if (!file) Fail();
  if (Within(*file, kResolvedDestination) || Within(*file, kResolvedDataRoot)) return;
  if (file->Parts.empty() || file->Parts.back() != kUpperShortcutName) Fail();
  TResolvedPath folder = *file;
  folder.Parts.pop_back();
  if (std::ranges::none_of(kResolvedShortcutFolders, [&](const TResolvedPath& f) { return Equal(folder, f); })) Fail();
}

// A folder the plan may remove when empty: the destination, the data root or inside either, or
// a level above the destination that is neither the drive nor a folder of the shell.
void CheckFolder(const std::wstring& path) {
  const std::optional<TResolvedPath> folder = Resolve(path);
  if (!folder || folder->Parts.empty()) Fail();
  if (std::ranges::any_of(kResolvedShellFolders, [&](const TResolvedPath& f) { return Equal(*folder, f); })) Fail();
  const TResolvedPath& destination = kResolvedDestination;
  const TResolvedPath& dataRoot = kResolvedDataRoot;
  if (Equal(*folder, destination) || Equal(*folder, dataRoot) || Within(*folder, destination) ||
      Within(*folder, dataRoot) || Within(destination, *folder)) {
    return;
  }
  Fail();
}

// The lines of a log that are not empty, read here on their own: each ends at CR LF, CR or LF.
std::size_t CountLines(std::string_view bytes) {
  std::size_t lines = 0;
  std::size_t length = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      ++length;
      continue;
    }
    if (length > 0) ++lines;
    length = 0;
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  return lines + (length > 0 ? 1 : 0);
}

// The lines of Install.log of no kind the setup writes: each of them must be skipped.
std::size_t CountForeignLines(std::string_view bytes) {
  std::size_t foreign = 0;
  std::string line;
  const auto end = [&] {
    if (!line.empty() && !line.starts_with("Made Dir: ") && !line.starts_with("File Copy: ")) ++foreign;
    line.clear();
  };
  for (const char ch : bytes) {
    if (ch == '\r' || ch == '\n') {
      end();
    } else {
      line += ch;
    }
  }
  end();
  return foreign;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = input.find(kUpdateLogMarker);
  const std::string_view installLog = input.substr(0, marker);

  TUninstallFacts facts;
  facts.Folders.Destination = kDestination;
  facts.Folders.DataRoot = kDataRoot;
  facts.Folders.Shortcuts = kShortcutFolders;
  facts.Folders.Shell = kShellFolders;
  facts.Folders.ShortcutName = kShortcutName;
  facts.Folders.UpperCase = AsciiUpperCase;
  facts.PublicData = std::wstring(kDataRoot) + L"Public\\";
  facts.HiddenData = std::wstring(kDataRoot) + L"Hidden\\";
  facts.CallerFile = std::wstring(kDestination) + L"cwp.exe";
  facts.InstallLog.Bytes = installLog;
  std::string_view updateLog;
  if (marker != std::string_view::npos) {
    updateLog = input.substr(marker + kUpdateLogMarker.size());
    facts.UpdateLog = TLogBytes{std::nullopt, std::string(updateLog)};
  }
  // Edited or not by the parity of the path's length: both ways are planned.
  facts.JudgePublicFile = [](const std::wstring& path, TDateTime) {
    return path.size() % 2 == 0 ? TUninstallAction::kRemove : TUninstallAction::kKeepEdited;
  };

  const TUninstallPlan plan = PlanUninstall(facts);

  if (plan.Scope != TUninstallScope::kInstallation || !plan.OtherInstallation.empty()) Fail();
  std::size_t skipped = 0;
  std::set<std::wstring> files;
  for (const TUninstallItem& item : plan.Items) {
    if (item.Action == TUninstallAction::kSkip) {
      ++skipped;
      continue;
    }
    switch (item.Target) {
      case TUninstallTarget::kFile:
        CheckFile(item.Path);
        // Each file comes once, whatever its case.
        if (!files.insert(AsciiUpperCase(item.Path)).second) Fail();
        break;
      case TUninstallTarget::kFolder:
        CheckFolder(item.Path);
        break;
      case TUninstallTarget::kRegistryKey:
        if (item.RegistryRoot == TRegistryRoot::kNone ||
            item.Path.find(L"Corvelle Word Processor") == std::wstring::npos) {
          Fail();
        }
        break;
    }
  }
  for (const std::wstring& folder : plan.CallerFolders) CheckFolder(folder);

  // The skipped lines: listed up to kListedSkips, the rest counted; at least every foreign line
  // of Install.log, at most every line of both logs.
  if (skipped > kListedSkips || (plan.UnlistedSkips > 0 && skipped != kListedSkips)) Fail();
  const std::size_t total = skipped + plan.UnlistedSkips;
  if (total < CountForeignLines(installLog) || total > CountLines(installLog) + CountLines(updateLog)) Fail();
  return 0;
}
