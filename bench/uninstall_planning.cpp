// How long the uninstaller takes to plan from long logs: an Install.log, then an Update.log, of
// many lines (8,000 by default), each planned several times; prints the median of each in ms.
//
//   uninstall_planning.exe [LINES [REPETITIONS]]
//
// It writes the two logs into a folder of its own and into the prefix's data root, and removes
// nothing: the files the lines name do not exist, so the plan is all that is measured.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/string_list.h"
#include "base/utf_text.h"
#include "install/uninstall.h"
#include "install/update_log.h"
#include "system/destination_folders.h"
#include "system/path_helpers.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The median time of planning the uninstallation of `destination`, and the plan's item count.
double MedianPlanning(const std::wstring& destination, int repetitions, std::size_t& items) {
  std::vector<double> times;
  for (int i = 0; i < repetitions; ++i) {
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    const TUninstallPlan plan = BuildUninstallPlan({destination, {}});
    QueryPerformanceCounter(&end);
    items = plan.Items.size();
    times.push_back(Milliseconds(start, end));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The size of a file, for the report.
long long FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<long long>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::atoi(argv[1]) : 8000;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  if (lines < 1 || repetitions < 1) {
    std::fprintf(stderr, "usage: uninstall_planning.exe [LINES [REPETITIONS]]\n");
    return 2;
  }
  const std::wstring destination = L"C:\\corvelle-planning\\Corvelle";
  const std::string dest = WideToUtf8(destination) + "\\";
  ForceDirs(destination);
  const std::wstring installLog = destination + L"\\Install.log";
  const std::wstring updateLog = CombinePath(DataFolderPath(kDataRoot, TInstallScope::kAllUsers), "Update.log");
  std::wstring publicFolder = DataFolderPath(kPublicData, TInstallScope::kAllUsers);
  IncludeBackslash(publicFolder);

  // 1. Install.log: the program's files, a folder for every ten of them.
  TStringList install;
  for (int i = 0; i < lines; ++i) {
    install.Add("File Copy: " + dest + "Dossier " + std::to_string(i / 10) + "\\fichier " + std::to_string(i) + ".rtf");
  }
  install.SaveToFile(installLog);
  std::size_t items = 0;
  const double installMs = MedianPlanning(destination, repetitions, items);
  std::printf("install_log lines=%d bytes=%lld items=%zu median_ms=%.1f\n", lines, FileSize(installLog), items,
              installMs);

  // 2. Update.log: the public files of one installation, under its stamp; Install.log short.
  install.Clear();
  install.Add("File Copy: " + dest + "cwp.exe");
  install.SaveToFile(installLog);
  ForceDirs(DataFolderPath(kPublicData, TInstallScope::kAllUsers));
  TStringList update;
  update.Add(StampLine(EncodeDateTime({2024, 3, 14, 10, 20, 30})));
  for (int i = 0; i < lines; ++i) {
    update.Add(WideToUtf8(publicFolder) + "Mod\xC3\xA8les\\Dossier " + std::to_string(i / 10) + "\\mod\xC3\xA8le " +
               std::to_string(i) + ".rtf\t!");
  }
  update.SaveToFile(updateLog);
  const double updateMs = MedianPlanning(destination, repetitions, items);
  std::printf("update_log lines=%d bytes=%lld items=%zu median_ms=%.1f\n", lines, FileSize(updateLog), items, updateMs);
  return 0;
}
