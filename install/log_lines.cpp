// The lines of Install.log and Update.log as text: their decoding and the stamp lines.
#include "install/log_lines.h"

#include <cstring>

#include "base/utf_text.h"

namespace {

// A stamp line's length: its mark and two digits for each byte of the stamp.
constexpr std::size_t kStampLineLength = 1 + 2 * sizeof(TDateTime);

// Date-time values of the years 1 to 9999; a stamp outside them is damaged.
constexpr TDateTime kFirstDate = -693593;      // 1 January 0001
constexpr TDateTime kAfterLastDate = 2958466;  // 1 January 10000

// The value of a hexadecimal digit, either case; -1 for any other character.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::wstring> DecodeLogLine(std::string_view line) {
  std::wstring wide = Utf8ToWide(line);
  if (WideToUtf8(wide) != line) return std::nullopt;
  return wide;
}

std::optional<TDateTime> ParseStampLine(std::string_view line) {
  if (line.size() != kStampLineLength || line.front() != kStampMark) return std::nullopt;
  char bytes[sizeof(TDateTime)];
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    const int high = HexDigit(line[1 + 2 * i]);
    const int low = HexDigit(line[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  TDateTime stamp = 0;
  std::memcpy(&stamp, bytes, sizeof stamp);
  // Written so that a value that is not a number is refused too.
  if (!(stamp >= kFirstDate && stamp < kAfterLastDate)) return std::nullopt;
  return stamp;
}
