// The values of a window description's properties, read from their text: numbers, strings, colours, names.
#include "toolkit/property_values.h"

#include <charconv>

#include "base/utf_text.h"

bool ParseIntegerValue(std::string_view value, int& result, std::string& error) {
  // from_chars takes a leading minus but no plus and no blanks, which is the form we allow.
  const char* const first = value.data();
  const char* const last = first + value.size();
  int number = 0;
  const auto [end, code] = std::from_chars(first, last, number);
  if (value.empty() || code == std::errc::invalid_argument || end != last) {
    error = "not an integer: " + std::string(value);
    return false;
  }
  if (code == std::errc::result_out_of_range) {
    error = "integer out of range: " + std::string(value);
    return false;
  }
  result = number;
  return true;
}

bool ParseBooleanValue(std::string_view value, bool& result, std::string& error) {
  if (value == "true" || value == "false") {
    result = value == "true";
    return true;
  }
  error = "not a boolean (true or false): " + std::string(value);
  return false;
}

bool ParseStringValue(std::string_view value, std::wstring& result, std::string& error) {
  if (value.empty() || value.front() != '"') {
    error = "not a double-quoted string: " + std::string(value);
    return false;
  }
  std::string bytes;
  std::size_t i = 1;
  for (;;) {
    if (i >= value.size()) {
      error = "unterminated string: " + std::string(value);
      return false;
    }
    const char ch = value[i++];
    if (ch == '"') break;
    if (ch != '\\') {
      bytes.push_back(ch);
      continue;
    }
    if (i >= value.size()) continue;  // a backslash at the very end: reported as unterminated
    const char escaped = value[i++];
    if (escaped != '"' && escaped != '\\') {
      error = std::string("unknown escape \\") + escaped + " in string: " + std::string(value);
      return false;
    }
    bytes.push_back(escaped);
  }
  if (i != value.size()) {
    error = "text after the closing quote: " + std::string(value);
    return false;
  }
  result = Utf8ToWide(bytes);
  return true;
}

namespace {

bool IsIdentifierStart(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_'; }
bool IsIdentifierPart(char ch) { return IsIdentifierStart(ch) || (ch >= '0' && ch <= '9'); }

}  // namespace

bool ParseIdentifierValue(std::string_view value, std::string& result, std::string& error) {
  bool valid = !value.empty() && IsIdentifierStart(value.front());
  for (const char ch : value) valid = valid && IsIdentifierPart(ch);
  if (!valid) {
    error = "not an identifier: " + std::string(value);
    return false;
  }
  result = value;
  return true;
}

bool ParseColorValue(std::string_view value, TColor& result, std::string& error) {
  static constexpr TEnumName<TColor> kColorNames[] = {
      {"clBtnFace", kColorDialogFace},      {"clWindow", kColorWindow},     {"clWindowText", kColorWindowText},
      {"clWhite", RgbColor(255, 255, 255)}, {"clBlack", RgbColor(0, 0, 0)}, {"clNavy", RgbColor(0, 0, 128)}};
  if (!value.empty() && IsIdentifierStart(value.front())) return ParseEnumValue(value, kColorNames, result, error);
  int number = 0;
  if (!ParseIntegerValue(value, number, error)) return false;
  if (number < 0 || number > 0xFFFFFF) {
    error = "colour out of range (0 to 16777215): " + std::string(value);
    return false;
  }
  result = static_cast<TColor>(number);
  return true;
}
