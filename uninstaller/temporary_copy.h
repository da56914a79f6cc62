// The uninstaller's temporary copy: Windows does not let a running program's file go, so the
// installed program hands the removal to a copy of itself in a private temporary folder and waits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "uninstaller/uninstall_switches.h"

// In the installed program `self`: copies it into a new private folder (with administrator
// rights, one only administrators and SYSTEM may use, in the system's temporary folder;
// otherwise one only this user may use, in the user's temporary folder), holds folder and copy
// unchanged until the copy has started with the user's switches and a pipe for the outcome,
// and waits until the copy reports it. Returns the copy's exit code; nothing when no such
// folder or copy could be made, or the copy not started (nothing was removed then, and nothing
// made is left). A copy that ends without a report counts as an incomplete removal.
std::optional<std::int32_t> RunTemporaryCopy(const std::wstring& self, const TUninstallSwitches& switches);

// In the copy: reports `exitCode` to the installed program that started it, then waits (a
// bounded time) until that program has ended. Does nothing for a copy started by hand.
void HandOutcomeBack(const TUninstallSwitches& switches, std::int32_t exitCode);

// In the copy, once the installed program has ended: removes its file, waiting a moment while
// Windows still holds it, then `folders` (deepest first) when empty. Each outcome is logged.
void RemoveEndedProgram(const std::wstring& program, const std::vector<std::wstring>& folders);

// In the copy: schedules the copy and the folder made for it for removal at the next restart,
// the only moment a running program's file can go. Logged, never reported to the user.
void ScheduleOwnRemoval();
