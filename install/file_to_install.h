// One planned file of an installation: which payload record goes to which path.
#pragma once

#include <string>

struct TAttachedFile;

struct TFileToInstall {
  const TAttachedFile* Source = nullptr;  // the payload record, owned by the catalogue
  std::wstring Target;                    // full path the record is written to
  bool Logged = false;                    // its writing is recorded in the installation log
};
