// Removing what an uninstallation's plan names, in its order, and recording what became of each item.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "install/uninstall_plan.h"

// What became of one item.
enum class TRemovalOutcome : std::uint8_t {
  kRemoved,       // it was there and is gone
  kAlreadyGone,   // nothing was there to remove
  kKeptNotEmpty,  // a folder or key still holding something that is not the installation's
  kKeptEdited,    // a public file the user edited
  kLeftToCaller,  // the caller's own file
  kSkipped,       // named outside the installation's folders: never touched
  kKeptForOther,  // shared with the other installation the uninstall entry names
  kFailed,        // Windows refused: Error holds its code
};

struct TUninstallRecord {
  TUninstallItem Item;
  TRemovalOutcome Outcome = TRemovalOutcome::kRemoved;
  std::uint32_t Error = 0;  // kFailed: the Windows code, unchanged
};

struct TUninstallResult {
  TUninstallScope Scope = TUninstallScope::kInstallation;
  std::uint32_t InstallLogError = 0;      // as in the plan
  std::wstring OtherInstallation;         // as in the plan
  std::size_t UnlistedSkips = 0;          // as in the plan
  std::vector<TUninstallRecord> Records;  // one per item of the plan, in its order

  // The items Windows refused to remove, each with its code.
  std::vector<TUninstallRecord> Failed() const;
  // The log lines that named something outside the installation's folders.
  std::vector<TUninstallRecord> Skipped() const;
  // How many log lines were skipped: those listed in Skipped() and the unlisted ones.
  std::size_t SkippedLines() const;
  // True when the plan removed everything it meant to: nothing failed and no line was skipped.
  // The user's edited files, folders holding the user's documents and the caller's file stay
  // without counting against it. False for a portable copy, of which nothing was removed.
  bool EverythingRemoved() const;
};

// The Windows key of a plan's registry hive; nullptr for none.
HKEY RegistryRootKey(TRegistryRoot root);

// Removes the plan's items in order, recording each outcome; an item that cannot be removed does
// not stop the rest. A folder left to the caller that holds anything else is recorded as
// kKeptNotEmpty, and the caller leaves it. Shows nothing: the caller tells the user.
TUninstallResult RunUninstallPlan(const TUninstallPlan& plan);
