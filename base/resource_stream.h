// A read-only stream over a resource of a module, read in place where Windows mapped it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/stream.h"

// A read-only stream over a resource of a module, read in place where Windows mapped it.
class TResourceStream : public TCustomMemoryStream {
 public:
  // Opens the resource `name` of type `type` (names, or numbers made with MAKEINTRESOURCEW) of
  // `module`, the running program when nullptr. Throws EIoError with the Windows code when
  // the module has no such resource or Windows cannot load it.
  TResourceStream(const wchar_t* name, const wchar_t* type, HMODULE module = nullptr);

  // A resource is never written: returns 0.
  std::int32_t Write(const void* buffer, std::int32_t count) override;
};
