// Test support: a small payload catalogue made in memory with the packer's container format.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "payload/attached_files.h"

struct TTestRecord {
  std::string name;  // UTF-8, "\" separated
  TDateTime time;
  std::string data;
};

// A catalogue of the given records, in that order, as the setup reads it from its resource.
std::unique_ptr<TAttachedFiles> MakeCatalogue(const std::vector<TTestRecord>& records);
