// The exception types of the base library: a stream or text file that Windows refused.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// Raised by the few operations that report failure by exception (a text file that cannot be
// read or written, a stream read past its end). Carries the Windows error code unchanged, 0
// when there is none.
class EIoError : public std::runtime_error {
 public:
  EIoError(const std::string& message, std::uint32_t windowsError)
      : std::runtime_error(message), windowsError_(windowsError) {}
  std::uint32_t WindowsError() const { return windowsError_; }

 private:
  std::uint32_t windowsError_;
};

// A text file that could not be opened, read, created or written.
class ETextFileError : public EIoError {
 public:
  using EIoError::EIoError;
  ETextFileError(const std::string& message, std::wstring path, std::uint32_t windowsError)
      : EIoError(message, windowsError), path_(std::move(path)) {}
  // The file, as the caller named it; empty when unknown.
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

// A stream that ended before the bytes an exact read asked for, or data read from a stream that
// cannot be what they claim to be (a picture whose header is missing or out of bounds).
class EReadError : public EIoError {
 public:
  explicit EReadError(const std::string& message) : EIoError(message, 0) {}
};
