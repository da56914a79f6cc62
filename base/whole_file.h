// Reading a whole file into memory, refusing one larger than the caller can use.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// Reads the open `file` from where it stands to its end into `bytes`; nothing (std::nullopt) when
// it succeeds, Windows' error code when it does not. A file of more than `largest` bytes,
// including one that grows past it while it is read, is refused with ERROR_FILE_TOO_LARGE.
// After a failure `bytes` is empty.
std::optional<std::uint32_t> ReadWholeFile(HANDLE file, std::uint64_t largest, std::string& bytes);

// The same for the file at `path`, opened for reading with the sharing `share` grants others.
std::optional<std::uint32_t> ReadWholeFile(const std::wstring& path, DWORD share, std::uint64_t largest,
                                           std::string& bytes);
