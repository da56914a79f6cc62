// The owner of an open Windows file handle.
#pragma once

#include <windows.h>

// Owns an open file handle and closes it when it goes; closing leaves the caller's
// GetLastError() as it was, so the reason for a failure survives the clean-up.
class TFileHandle {
 public:
  explicit TFileHandle(HANDLE handle) : handle_(handle) {}
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  ~TFileHandle() { Close(); }

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

  // Closes the file now; nothing happens when it is not open.
  void Close() {
    if (!Valid()) return;
    const DWORD lastError = GetLastError();
    CloseHandle(handle_);
    SetLastError(lastError);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};
