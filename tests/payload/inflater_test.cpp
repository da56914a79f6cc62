// The zlib record's owner: every block zlib took is given back when the owner goes, whether the
// inflation ended, stopped halfway or never started.
#include "payload/inflater.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/payload/zlib_test_streams.h"

namespace {

// zlib's own memory, counted; with `refuse` set no block is given at all.
struct TZlibMemory {
  int Taken = 0;
  int Given = 0;
  bool Refuse = false;
};

voidpf TakeBlock(voidpf opaque, uInt items, uInt size) {
  auto& memory = *static_cast<TZlibMemory*>(opaque);
  if (memory.Refuse) return nullptr;
  ++memory.Taken;
  return std::calloc(items, size);
}

void GiveBlock(voidpf opaque, voidpf block) {
  ++static_cast<TZlibMemory*>(opaque)->Given;
  std::free(block);
}

struct TOwnerCase {
  const char* Name;
  bool Refuse;        // zlib gets no memory, so the record never starts
  int InflatedBytes;  // output room given to inflate (0: inflate is not called)
  int Started;        // what Start returns
};

TEST(InflaterTest, EveryBlockZlibTookIsGivenBackWhenTheOwnerGoes) {
  const std::string data = SampleText(200);
  std::string compressed = ZlibStream(data);
  const TOwnerCase cases[] = {
      {"started, nothing inflated", false, 0, Z_OK},
      {"stopped halfway", false, 100, Z_OK},
      {"inflated to the end", false, static_cast<int>(data.size()) + 1, Z_OK},
      {"zlib refused to start", true, 0, Z_MEM_ERROR},
  };
  for (const TOwnerCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TZlibMemory memory;
    memory.Refuse = c.Refuse;
    std::string output(static_cast<std::size_t>(c.InflatedBytes), '\0');
    {
      TInflater inflater;
      z_stream& stream = inflater.Stream();
      stream.zalloc = TakeBlock;
      stream.zfree = GiveBlock;
      stream.opaque = &memory;
      stream.next_in = reinterpret_cast<Bytef*>(compressed.data());
      stream.avail_in = static_cast<uInt>(compressed.size());
      ASSERT_EQ(inflater.Start(), c.Started);
      EXPECT_EQ(inflater.Started(), c.Started == Z_OK);
      if (c.InflatedBytes > 0) {
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(output.size());
        inflate(&stream, Z_NO_FLUSH);
      }
      if (!c.Refuse) {
        EXPECT_GT(memory.Taken, memory.Given);  // zlib holds its state until the record ends
      }
    }
    EXPECT_EQ(memory.Given, memory.Taken);
  }
}

}  // namespace
