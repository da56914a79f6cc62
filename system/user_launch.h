// Starting a program with the rights of the user who is logged on, even from an elevated setup.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Whether the program that starts another runs with administrator rights.
enum class TElevation : std::uint8_t {
  kNotElevated,
  kElevated,
};

// The way a program was started.
enum class TLaunchRoute : std::uint8_t {
  kDesktopShell,  // the desktop's shell started it, with the rights of the user who is logged on
  kDirect,        // this program asked the shell itself (ShellOpen): the program has our rights
};

// Starts `program` with the shell's "open" verb, no parameters, shown with `showCommand`.
// A program started by an elevated one inherits its administrator rights, so with `elevation`
// kElevated the desktop's shell is asked to start it: the desktop runs with the rights of the
// user who is logged on, and so does everything it starts. When that route is unavailable (no
// desktop shell, or any step of it refused), and whenever `elevation` is kNotElevated, the
// program is started directly with ShellOpen. Returns the route taken; whether the program
// itself came up is not examined on either route.
TLaunchRoute LaunchWithUserRights(const std::wstring& program, int showCommand, TElevation elevation);

// Something that stands in for the desktop's shell, so tests can see what it was asked to
// start. It answers whether the route was available, that is whether the desktop's shell took
// the request.
using TDesktopOpener = std::function<bool(const std::wstring& program, int showCommand)>;

// From now on the desktop route calls `opener`; an empty opener brings the desktop's shell
// back. Returns the opener that was in place.
TDesktopOpener SetDesktopOpener(TDesktopOpener opener);
