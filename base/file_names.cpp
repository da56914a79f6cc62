// Which names Windows takes for exactly the file they spell.
#include "base/file_names.h"

#include <string>

namespace {

// Characters Windows refuses in a name, or reads as something else than a name.
constexpr std::wstring_view kRefusedCharacters = L"<>:\"|?*\\/";

// The digits Windows accepts after COM and LPT: 0 to 9 and the superscripts ¹, ² and ³.
constexpr std::wstring_view kPortDigits = L"0123456789\u00B9\u00B2\u00B3";

}  // namespace

bool IsDeviceName(std::wstring_view name) {
  // Only the part before the first dot counts; blanks before the dot are dropped by Windows.
  std::wstring base(name.substr(0, name.find(L'.')));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  // Upper case by hand: every device name is ASCII, and a locale's rules (a Turkish dotless i)
  // must not decide whether "conin$" is a device.
  for (wchar_t& ch : base) {
    if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
  }
  for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
    if (base == device) return true;
  }
  const bool port = base.starts_with(L"COM") || base.starts_with(L"LPT");
  return port && base.size() == 4 && kPortDigits.find(base[3]) != std::wstring_view::npos;
}

bool IsPlainName(std::wstring_view name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ') return false;
  for (const wchar_t ch : name) {
    if (ch < 0x20 || kRefusedCharacters.find(ch) != std::wstring_view::npos) return false;
  }
  return !IsDeviceName(name);
}
