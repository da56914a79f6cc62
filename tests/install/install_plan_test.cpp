// The install plan: overwrite rules, file and folder requests, logged items, the update list, and
// the plans of normal and portable installations.
#include "install/install_plan.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/utf_text.h"
#include "install/file_extraction.h"
#include "install/install_log.h"
#include "system/path_helpers.h"
#include "tests/support/test_catalogue.h"
#include "tests/support/test_folder.h"
#include "tools/payload_container.h"

namespace {

using TRecord = TTestRecord;

std::unique_ptr<TAttachedFiles> Catalogue(const std::vector<TRecord>& records) { return MakeCatalogue(records); }

// Creates the file with every missing folder above it, without logging anything.
void MakeFile(const std::wstring& path, const std::string& bytes) {
  for (std::size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  }
  WriteFileForTest(path, bytes);
}

// Gives the file a last-write time, read as local time with whole milliseconds.
void SetLocalWriteTime(const std::wstring& path, TDateTime time) {
  const TDateTimeParts parts = DecodeDateTime(time);
  const SYSTEMTIME fields = {
      static_cast<WORD>(parts.Year),   static_cast<WORD>(parts.Month),      0,
      static_cast<WORD>(parts.Day),    static_cast<WORD>(parts.Hour),       static_cast<WORD>(parts.Minute),
      static_cast<WORD>(parts.Second), static_cast<WORD>(parts.Millisecond)};
  FILETIME local;
  FILETIME universal;
  ASSERT_TRUE(SystemTimeToFileTime(&fields, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &universal));
  SetWriteTimeForTest(path, universal);
}

// 14 March 2024, 10:20:30, and one second later.
const TDateTime kStamp = EncodeDateTime({2024, 3, 14, 10, 20, 30});
const TDateTime kOddStamp = EncodeDateTime({2024, 3, 14, 10, 20, 31});
constexpr TDateTime kTwoSeconds = 2.0 / 86400;

const std::string kTemplate = "Mod\xC3\xA8les de document\\Lettre.rtf";
const std::wstring kTemplateWide = L"Mod\u00E8les de document\\Lettre.rtf";

class InstallPlanTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder();
    dataRoot_ = GetSpecialFolder(kCsidlCommonAppData) + L"\\Corvelle\\";
    RemoveTree(dataRoot_);
  }
  void TearDown() override { RemoveTree(dataRoot_); }

  std::wstring folder_;
  std::wstring dataRoot_;
  TInstallLog log_;  // the log of the installation that writes a plan, without any earlier Install.log
};

// ---- The decision for one record ----

enum class TAtTarget { kNothing, kFolder, kSameDate, kEarlierDate, kLaterDate };

struct TDecisionCase {
  const char* label;
  std::string name;
  TDateTime recordTime;
  TPlanMode mode;
  bool forced;  // ForceOverwrite, as in a normal installation
  TAtTarget atTarget;
  bool planned;
};

TEST_F(InstallPlanTest, PlansARecordByModeAndWhatLiesAtTheTarget) {
  const TDecisionCase cases[] = {
      {"missing template", kTemplate, kStamp, kKeepExisting, false, TAtTarget::kNothing, true},
      {"template the user edited", kTemplate, kStamp, kKeepExisting, false, TAtTarget::kLaterDate, false},
      {"template as installed", kTemplate, kStamp, kKeepExisting, false, TAtTarget::kSameDate, false},
      {"folder in place of a template", kTemplate, kStamp, kKeepExisting, false, TAtTarget::kFolder, true},
      {"missing program", "cwp.exe", kStamp, kReplaceIfChanged, false, TAtTarget::kNothing, true},
      {"program with the same date", "cwp.exe", kStamp, kReplaceIfChanged, false, TAtTarget::kSameDate, false},
      {"program dated earlier", "cwp.exe", kStamp, kReplaceIfChanged, false, TAtTarget::kEarlierDate, true},
      {"program dated later", "cwp.exe", kStamp, kReplaceIfChanged, false, TAtTarget::kLaterDate, true},
      {"folder in place of the program", "cwp.exe", kStamp, kReplaceIfChanged, false, TAtTarget::kFolder, true},
      // A file keeps its date at two-second resolution only, so it never equals an odd stamp.
      {"odd-second stamp, same date", "cwp.exe", kOddStamp, kReplaceIfChanged, false, TAtTarget::kSameDate, true},
      {"always written", "cwp.exe", kStamp, kAlwaysWrite, false, TAtTarget::kSameDate, true},
      {"forced over an edited template", kTemplate, kStamp, kKeepExisting, true, TAtTarget::kLaterDate, true},
      {"forced over the same program", "cwp.exe", kStamp, kReplaceIfChanged, true, TAtTarget::kSameDate, true},
  };
  int index = 0;
  for (const TDecisionCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring caseFolder = folder_ + std::to_wstring(++index);
    const std::wstring target = caseFolder + L"\\" + Utf8ToWide(c.name);
    switch (c.atTarget) {
      case TAtTarget::kNothing:
        break;
      case TAtTarget::kFolder:
        MakeFile(target + L"\\inside.txt", "x");
        break;
      case TAtTarget::kSameDate:
      case TAtTarget::kEarlierDate:
      case TAtTarget::kLaterDate: {
        MakeFile(target, "edited by the user");
        const TDateTime shift = c.atTarget == TAtTarget::kSameDate      ? 0.0
                                : c.atTarget == TAtTarget::kEarlierDate ? -kTwoSeconds
                                                                        : 1.0;
        SetLocalWriteTime(target, c.recordTime + shift);
        break;
      }
    }
    auto files = Catalogue({{"other.txt", kStamp, "o"}, {c.name, c.recordTime, "payload"}});
    TInstallPlan plan;
    plan.ForceOverwrite = c.forced;
    plan.PublicFolder = DataFolderPath(kPublicData, TInstallScope::kAllUsers);
    AddToPlan(plan, files->Files, c.name, caseFolder, c.mode, TLogging::kLogged);

    ASSERT_EQ(plan.Items.size(), c.planned ? 1u : 0u);
    if (c.planned) {
      EXPECT_EQ(plan.Items[0].Source, &files->Files[1]);
      EXPECT_EQ(plan.Items[0].Target, target);
      EXPECT_TRUE(plan.Items[0].Logged);
    }
    EXPECT_TRUE(plan.UpdateList.Empty());  // nothing here lies in the public folder
  }
}

// ---- Which records a request names ----

struct TFileRequestCase {
  std::string entry;
  int record;  // index of the planned record, or -1 for none
};

TEST_F(InstallPlanTest, FileRequestTakesTheFirstRecordOfThatNameIgnoringCase) {
  const std::vector<TRecord> records = {
      {"Lisez-moi.txt", kStamp, "r"},
      {"Licence.txt", kStamp, "first"},
      {"LICENCE.TXT", kStamp, "second"},
      {kTemplate, kStamp, "t"},
  };
  const TFileRequestCase cases[] = {
      {"Licence.txt", 1},
      {"LICENCE.TXT", 1},
      {"licence.Txt", 1},
      {"MOD\xC3\x88LES DE DOCUMENT\\lettre.RTF", 3},  // capital E grave
      {"Licence", -1},
      {"Licence.txt.bak", -1},
      {"Lettre.rtf", -1},                  // the whole name, not its end
      {"Mod\xC3\xA8les de document", -1},  // a folder is named with its backslash
      {"", -1},
  };
  for (const TFileRequestCase& c : cases) {
    SCOPED_TRACE(c.entry);
    auto files = Catalogue(records);
    TInstallPlan plan;
    AddToPlan(plan, files->Files, c.entry, folder_, kAlwaysWrite, TLogging::kLogged);
    if (c.record < 0) {
      EXPECT_TRUE(plan.Items.empty());
      continue;
    }
    ASSERT_EQ(plan.Items.size(), 1u);
    EXPECT_EQ(plan.Items[0].Source, &files->Files[static_cast<std::size_t>(c.record)]);
    EXPECT_EQ(plan.Items[0].Target, folder_ + files->Files[static_cast<std::size_t>(c.record)].Name);
  }
}

TEST_F(InstallPlanTest, FolderRequestTakesEveryRecordBelowItInPayloadOrder) {
  auto files = Catalogue({
      {"Collections d'inserts\\Puce.png", kStamp, "0"},
      {kTemplate, kStamp, "1"},
      {"Collections d'inserts\\Images\\Puces\\Puce 01.png", kStamp, "2"},
      {"Collections d'insertsX.rtf", kStamp, "3"},
      {"Collections d'inserts", kStamp, "4"},
      {"COLLECTIONS D'INSERTS\\Fin.rtf", kStamp, "5"},
      {"Mod\xC3\xA8les de document\\Divers\\Conte.rtf", kStamp, "6"},
  });
  // A folder without its final backslash gets one.
  TInstallPlan plan;
  AddToPlan(plan, files->Files, "Collections d'inserts\\", ExcludeBackslash(folder_), kAlwaysWrite, TLogging::kLogged);
  AddToPlan(plan, files->Files, "mod\xC3\xA8les de document\\", folder_, kAlwaysWrite, TLogging::kLogged);

  const std::size_t expected[] = {0, 2, 5, 1, 6};
  ASSERT_EQ(plan.Items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plan.Items[i].Source, &files->Files[expected[i]]);
  }
  EXPECT_EQ(plan.Items[1].Target, folder_ + L"Collections d'inserts\\Images\\Puces\\Puce 01.png");
  EXPECT_EQ(plan.Items[4].Target, folder_ + L"Mod\u00E8les de document\\Divers\\Conte.rtf");
}

// ---- Logged items and the update list ----

struct TListCase {
  const char* label;
  bool intoPublic;       // the request's folder is PublicFolder, else the test folder
  bool publicLowerCase;  // PublicFolder spelled in small letters
  TPlanMode mode;
  bool forced;
  TLogging logging;
  bool targetExists;
  bool planned;
  bool logged;
  const char* lineEnd;  // what follows the path on the UpdateList line; nullptr for no line
};

TEST_F(InstallPlanTest, LoggedAsRequestedAndPublicFilesGoToTheUpdateList) {
  constexpr TLogging kLogged = TLogging::kLogged;
  constexpr TLogging kUnlogged = TLogging::kUnlogged;
  const TListCase cases[] = {
      {"unlogged template", true, false, kKeepExisting, false, kUnlogged, false, true, false, "\t!"},
      {"forced template keeps its marker", true, false, kKeepExisting, true, kUnlogged, false, true, false, "\t!"},
      {"replaced if changed: no marker", true, false, kReplaceIfChanged, false, kLogged, false, true, true, ""},
      {"forced, replaced if changed: no marker", true, false, kReplaceIfChanged, true, kLogged, false, true, true, ""},
      {"always written: no marker", true, false, kAlwaysWrite, false, kUnlogged, false, true, false, ""},
      {"public folder in small letters", true, true, kKeepExisting, false, kLogged, false, true, true, "\t!"},
      {"kept template: no line", true, false, kKeepExisting, false, kUnlogged, true, false, false, nullptr},
      {"outside the public folder: no line", false, false, kKeepExisting, false, kLogged, false, true, true, nullptr},
  };
  for (const TListCase& c : cases) {
    SCOPED_TRACE(c.label);
    RemoveTree(dataRoot_);
    auto files = Catalogue({{"cwp.exe", kStamp, "p"}, {kTemplate, kStamp, "t"}});
    std::wstring folder = c.intoPublic ? DataFolderPath(kPublicData, TInstallScope::kAllUsers) : folder_;
    if (c.publicLowerCase) CharLowerW(folder.data());
    if (c.targetExists) MakeFile(folder + kTemplateWide, "edited");
    TInstallPlan plan;
    plan.ForceOverwrite = c.forced;
    plan.PublicFolder = DataFolderPath(kPublicData, TInstallScope::kAllUsers);
    AddToPlan(plan, files->Files, kTemplate, folder, c.mode, c.logging);

    ASSERT_EQ(plan.Items.size(), c.planned ? 1u : 0u);
    if (c.planned) {
      EXPECT_EQ(plan.Items[0].Logged, c.logged);
    }
    if (c.lineEnd == nullptr) {
      EXPECT_TRUE(plan.UpdateList.Empty());
    } else {
      ASSERT_EQ(plan.UpdateList.Count(), 1u);
      EXPECT_EQ(plan.UpdateList[0], WideToUtf8(folder) + "Mod\xC3\xA8les de document\\Lettre.rtf" + c.lineEnd);
    }
  }
}

// ---- The plans of whole installations ----

const TDateTime kProgramStamp = EncodeDateTime({2025, 11, 28, 10, 12, 0});

// Records in an order of their own: the plan follows the requests, then the payload.
const std::vector<TRecord> kSmallPayload = {
    {"Collections d'inserts\\Fin.rtf", EncodeDateTime({2025, 1, 2, 3, 4, 6}), "{\\rtf1 Fin}"},
    {"cwp.exe", kProgramStamp, std::string("MZ\x90\0program", 11)},
    {"Mod\xC3\xA8les de document\\Divers\\Conte.rtf", EncodeDateTime({2024, 6, 1, 8, 0, 0}), "{\\rtf1 Conte}"},
    {"Licence.txt", EncodeDateTime({2025, 11, 20, 9, 30, 0}), "Licence"},
    {"Lisez-moi.txt", kStamp, "never requested"},
    {kTemplate, EncodeDateTime({2024, 6, 1, 8, 0, 2}), "{\\rtf1 Lettre}"},
    {"Collections d'inserts\\Images\\Puce 01.png", EncodeDateTime({2023, 12, 31, 23, 59, 58}), "\x89PNG"},
};

struct TPlanned {
  std::wstring target;
  bool logged;
};

std::vector<TPlanned> PlannedItems(const TInstallPlan& plan) {
  std::vector<TPlanned> items;
  for (const TFileToInstall& item : plan.Items) items.push_back({item.Target, item.Logged});
  return items;
}

void ExpectPlan(const TInstallPlan& plan, const std::vector<TPlanned>& expected) {
  const std::vector<TPlanned> planned = PlannedItems(plan);
  ASSERT_EQ(planned.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(WideToUtf8(expected[i].target));
    EXPECT_EQ(planned[i].target, expected[i].target);
    EXPECT_EQ(planned[i].logged, expected[i].logged);
  }
}

TEST_F(InstallPlanTest, NormalInstallationWritesEverything) {
  const std::wstring pub = dataRoot_ + L"Public\\";
  const std::vector<TPlanned> expected = {
      {folder_ + L"cwp.exe", true},
      {folder_ + L"Licence.txt", true},
      {pub + L"Mod\u00E8les de document\\Divers\\Conte.rtf", false},
      {pub + kTemplateWide, false},
      {pub + L"Collections d'inserts\\Fin.rtf", false},
      {pub + L"Collections d'inserts\\Images\\Puce 01.png", false},
  };
  const std::string pubUtf8 = WideToUtf8(pub);
  const std::vector<std::string> expectedLines = {
      pubUtf8 + "Mod\xC3\xA8les de document\\Divers\\Conte.rtf\t!",
      pubUtf8 + "Mod\xC3\xA8les de document\\Lettre.rtf\t!",
      pubUtf8 + "Collections d'inserts\\Fin.rtf\t!",
      pubUtf8 + "Collections d'inserts\\Images\\Puce 01.png\t!",
  };

  auto files = Catalogue(kSmallPayload);
  ASSERT_EQ(DataFolderPath(kPublicData, TInstallScope::kAllUsers), pub);
  const TPlanInputs inputs = {TInstallKind::kNormal, ExcludeBackslash(folder_), pub, pub};
  const TInstallPlan plan = BuildPlan(files->Files, inputs);

  ExpectPlan(plan, expected);
  EXPECT_EQ(plan.UpdateList.Lines(), expectedLines);
  EXPECT_TRUE(plan.ForceOverwrite);
  // Planning writes nothing (and, given no installation log, logs nothing).
  EXPECT_EQ(GetFileAttributesW(dataRoot_.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((folder_ + L"cwp.exe").c_str()), INVALID_FILE_ATTRIBUTES);

  // Installing again over an identical copy, with an edited template, still writes everything.
  ASSERT_TRUE(RunPlan(plan, log_, TOnWriteFailure::kStop));
  WriteFileForTest(pub + kTemplateWide, "edited by the user");
  auto again = Catalogue(kSmallPayload);
  const TInstallPlan second = BuildPlan(again->Files, inputs);
  ExpectPlan(second, expected);
  EXPECT_EQ(second.UpdateList.Lines(), expectedLines);
}

TEST_F(InstallPlanTest, PortableInstallationKeepsWhatTheUserHas) {
  const std::vector<TPlanned> expected = {
      {folder_ + L"cwp.exe", true},
      {folder_ + L"Licence.txt", true},
      {folder_ + L"Mod\u00E8les de document\\Divers\\Conte.rtf", false},
      {folder_ + kTemplateWide, false},
      {folder_ + L"Collections d'inserts\\Fin.rtf", false},
      {folder_ + L"Collections d'inserts\\Images\\Puce 01.png", false},
  };

  auto files = Catalogue(kSmallPayload);
  const TPlanInputs inputs = {TInstallKind::kPortable, ExcludeBackslash(folder_), folder_,
                              DataFolderPath(kPublicData, TInstallScope::kAllUsers)};
  const TInstallPlan plan = BuildPlan(files->Files, inputs);
  ExpectPlan(plan, expected);
  EXPECT_TRUE(plan.UpdateList.Empty());
  EXPECT_FALSE(plan.ForceOverwrite);
  ASSERT_TRUE(RunPlan(plan, log_, TOnWriteFailure::kStop));

  // Again over the unchanged copy: the written files carry the payload's dates, so nothing.
  auto unchanged = Catalogue(kSmallPayload);
  ExpectPlan(BuildPlan(unchanged->Files, inputs), {});

  // The user edited a template and deleted a snippet, and the program carries another date.
  WriteFileForTest(folder_ + kTemplateWide, "edited by the user");
  DeleteFileW((folder_ + L"Collections d'inserts\\Fin.rtf").c_str());
  SetLocalWriteTime(folder_ + L"cwp.exe", kProgramStamp - kTwoSeconds);
  auto changed = Catalogue(kSmallPayload);
  ExpectPlan(BuildPlan(changed->Files, inputs),
             {{folder_ + L"cwp.exe", true}, {folder_ + L"Collections d'inserts\\Fin.rtf", false}});
}

}  // namespace
