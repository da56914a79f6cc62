// Test support: a small payload catalogue made in memory with the packer's container format.
#include "tests/support/test_catalogue.h"

#include <gtest/gtest.h>

#include "tools/payload_container.h"

std::unique_ptr<TAttachedFiles> MakeCatalogue(const std::vector<TTestRecord>& records) {
  std::string container;
  for (const TTestRecord& r : records) EXPECT_EQ(AppendRecord(container, r.name, r.time, r.data), "");
  const std::string stream = CompressContainer(container);
  auto files = std::make_unique<TAttachedFiles>(stream.data(), static_cast<std::uint32_t>(stream.size()));
  EXPECT_EQ(files->State(), TPayloadState::kIntact);
  return files;
}
