// A read-only stream over a resource of a module, read in place where Windows mapped it.
#include "base/resource_stream.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/errors.h"
#include "base/utf_text.h"

namespace {

constexpr std::int32_t kLargestMemoryStream = std::numeric_limits<std::int32_t>::max();

// A resource name or type for a message: its text, or "#" and its number.
std::string ResourceName(const wchar_t* name) {
  if (!IS_INTRESOURCE(name)) return WideToUtf8(name);
  std::string text(1, '#');
  text += std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return text;
}

}  // namespace

TResourceStream::TResourceStream(const wchar_t* name, const wchar_t* type, HMODULE module) {
  if (module == nullptr) module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, name, type);
  // The resource stays mapped as long as the module is loaded: nothing is released.
  const HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    const DWORD windowsError = GetLastError();  // before the message is made
    throw EIoError("resource " + ResourceName(name) + " of type " + ResourceName(type) + " not found", windowsError);
  }
  const DWORD size = SizeofResource(module, resource);
  SetPointer(static_cast<const std::uint8_t*>(bytes),
             static_cast<std::int32_t>(std::min<DWORD>(size, kLargestMemoryStream)));
}

std::int32_t TResourceStream::Write(const void*, std::int32_t) { return 0; }
