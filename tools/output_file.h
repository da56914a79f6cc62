// Writing a build-time program's output file in one piece.
#pragma once

#include <cstdint>
#include <vector>

// Writes `bytes` to `path`, replacing the file. Returns false with errno set when the file
// cannot be written or closed.
bool WriteOutputFile(const char* path, const std::vector<std::uint8_t>& bytes);
