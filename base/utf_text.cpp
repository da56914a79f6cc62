// Conversions between the 8-bit (UTF-8) texts of the setup and the UTF-16 texts handed to Windows.
#include "base/utf_text.h"

std::wstring Utf8ToWide(std::string_view text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);

  std::wstring result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      result.push_back(static_cast<wchar_t>(lead));
      i += 1;
    } else if ((lead & 0xE0) == 0xC0) {
      if (text.size() - i < 2) break;  // cut off by the end of the text
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      result.push_back(static_cast<wchar_t>(((lead & 0x1F) << 6) | (b1 & 0x3F)));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      if (text.size() - i < 3) break;
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      result.push_back(static_cast<wchar_t>(((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F)));
      i += 3;
    } else {
      // A stray continuation byte or the lead of a four-byte sequence: no UTF-16 code unit of
      // its own; the whole four-byte width is skipped.
      i += 4;
    }
  }
  return result;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string result;
  result.reserve(text.size());
  for (const wchar_t ch : text) {
    const auto unit = static_cast<unsigned>(static_cast<char16_t>(ch));
    if (unit < 0x80) {
      result.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      result.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      result.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return result;
}
