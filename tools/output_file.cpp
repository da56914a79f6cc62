// Writing a build-time program's output file in one piece.
#include "output_file.h"

#include <cerrno>
#include <cstdio>

bool WriteOutputFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  if (written) error = errno;  // the data only failed to reach the disk on closing
  errno = error;
  return false;
}
