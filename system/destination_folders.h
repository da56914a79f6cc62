// Where things go: the destination folder, portable copies and the shared data folders.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The files an installation leaves, by name: the installation log and the portable copy's mark
// in the destination folder, the update log and the common data in the data root, the install
// stamp in the hidden data folder.
inline constexpr char kInstallLogName[] = "Install.log";
inline constexpr char kPortableMarker[] = "Corvelle.ini";
inline constexpr char kUpdateLogName[] = "Update.log";
inline constexpr char kCommonDataName[] = "cwp_common.dat";
inline constexpr char kStampFileName[] = "install_stamp";

// A normal installation spreads over the destination, the shared data folders, the Start menu
// and the registry; a portable copy keeps everything in its destination folder.
enum class TInstallKind : std::uint8_t { kNormal, kPortable };

// Who an installation is for: every user of the machine (it needs administrator rights: the
// program-files folder, the common data folder, the machine's list of programs) or the user who
// runs the setup alone (everything in that user's own folders and registry).
enum class TInstallScope : std::uint8_t { kAllUsers, kCurrentUser };

// Kinds of data folder.
enum TDataFolderKind : int {
  kDataRoot = 0,    // the common application data folder + "Corvelle"
  kHiddenData = 1,  // the data root + "Hidden": the install stamp
  kPublicData = 2,  // the data root + "Public": templates and snippets
};

// The data folder of that kind of a normal installation in that scope, ending in a backslash;
// nothing is created. The root is the common application data folder + "Corvelle" for all
// users, the user's local application data folder + "Corvelle" for the current user; when that
// folder is unknown, the user's documents folder + "Corvelle"; when neither is known, the
// relative folder "Corvelle\" (the setup has no better place).
std::wstring DataFolderPath(TDataFolderKind kind, TInstallScope scope);

// What the destination box holds after tidying.
struct TNormalisedDestination {
  std::wstring Text;               // the usable destination
  bool HoldsPortableCopy = false;  // a file "Corvelle.ini" lies directly in that folder
};

// Tidies a destination as typed or picked: leading and trailing spaces and one final backslash
// go; an empty or relative text becomes the program-files folder; a text whose last component
// is empty, or that is the program-files folder itself, gets "Corvelle" appended.
TNormalisedDestination NormaliseDestinationText(std::wstring_view text);

// The destination offered when the wizard opens: the remembered folder when it exists, else
// the program-files folder + "Corvelle" for all users, the user's own programs folder (local
// application data + "Programs") + "Corvelle" for the current user.
std::wstring DefaultDestination(const std::wstring& remembered, TInstallScope scope);

// True when a portable copy may not go to `destination`: it begins, ignoring case, with the
// program-files folder's path (a plain character prefix; an unknown program-files folder
// refuses every destination).
bool IsPortableDestinationRefused(std::wstring_view destination);
