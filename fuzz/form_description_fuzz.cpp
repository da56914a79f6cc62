// Fuzz target of the window description's reader: it ends, every item and property it gives
// stands on a line of the text, in order and before the fault, with its names and value read
// from that line, and every fault names a line within the text. Every value is then read as
// each kind of value a property may hold: each reading accepts exactly what an independent
// reading accepts, gives the same value, and says why when it refuses.
//
// Input: the description's text, its lines parted at LF (anything else, CR and NUL included,
// stays in a line: the reader must take any line it is given).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf_text.h"
#include "toolkit/form_description.h"
#include "toolkit/property_values.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool IsIdentifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char ch : text) {
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
    if (!letter && !(ch >= '0' && ch <= '9')) return false;
  }
  return true;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The line without the blanks at its end.
std::string_view WithoutEndBlanks(std::string_view line) {
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// Whether the line counts for nothing: only blanks, or a '#' as its first non-blank character.
bool CountsForNothing(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i == line.size() || line[i] == '#';
}

// A decimal integer as the description writes it, read here apart from the code under test: an
// optional minus, then digits only, within the range of int.
std::optional<int> IntegerOf(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long magnitude = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    magnitude = magnitude * 10 + (ch - '0');
    if (magnitude > 1LL << 32) magnitude = 1LL << 32;  // far out of range already; stays so
  }
  const long long number = negative ? -magnitude : magnitude;
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

// A string as the description writes it: a quote, then characters where a backslash stands
// before a quote or a backslash only, then the closing quote, last. Gives the UTF-8 bytes.
std::optional<std::string> StringOf(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  std::string bytes;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '"') return std::nullopt;  // a quote of its own ends the string early
    if (text[i] == '\\') {
      if (i + 2 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) return std::nullopt;
      ++i;
    }
    bytes.push_back(text[i]);
  }
  return bytes;
}

// The value as a description writes a string: quotes and backslashes escaped.
std::string QuotedString(std::string_view bytes) {
  std::string text = "\"";
  for (const char ch : bytes) {
    if (ch == '"' || ch == '\\') text.push_back('\\');
    text.push_back(ch);
  }
  return text + "\"";
}

// A reading that refuses leaves the result as it was and says why.
template <class V>
void CheckRefusal(bool accepted, const V& result, const V& before, const std::string& error) {
  if (!accepted) Require(result == before && !error.empty());
}

void CheckValueReadings(const std::string& value) {
  std::string error;
  int number = 7;
  const bool isInteger = ParseIntegerValue(value, number, error);
  Require(isInteger == IntegerOf(value).has_value() && (!isInteger || number == *IntegerOf(value)));
  CheckRefusal(isInteger, number, 7, error);

  error.clear();
  bool flag = true;
  const bool isBoolean = ParseBooleanValue(value, flag, error);
  Require(isBoolean == (value == "true" || value == "false") && (!isBoolean || flag == (value == "true")));
  CheckRefusal(isBoolean, flag, true, error);

  error.clear();
  std::wstring text = L"before";
  const bool isString = ParseStringValue(value, text, error);
  const std::optional<std::string> bytes = StringOf(value);
  Require(isString == bytes.has_value() && (!isString || text == Utf8ToWide(*bytes)));
  CheckRefusal(isString, text, std::wstring(L"before"), error);
  if (isString) {
    // Written back as a description writes it, the text reads the same up to its first U+0000
    // (which an overlong two-byte sequence, C0 80, gives): like Windows, the bytes end there.
    std::wstring again;
    Require(ParseStringValue(QuotedString(WideToUtf8(text)), again, error) &&
            again == std::wstring_view(text).substr(0, text.find(L'\0')));
  }

  error.clear();
  std::string identifier = "before";
  const bool isIdentifier = ParseIdentifierValue(value, identifier, error);
  Require(isIdentifier == IsIdentifier(value) && (!isIdentifier || identifier == value));
  CheckRefusal(isIdentifier, identifier, std::string("before"), error);

  error.clear();
  TColor color = 0x12345678;
  const bool isColor = ParseColorValue(value, color, error);
  const std::optional<int> colorNumber = IntegerOf(value);
  const bool isNamedColor = value == "clBtnFace" || value == "clWindow" || value == "clWindowText" ||
                            value == "clWhite" || value == "clBlack" || value == "clNavy";
  Require(isColor == (isNamedColor || (colorNumber && *colorNumber >= 0 && *colorNumber <= 0xFFFFFF)));
  if (isColor && !isNamedColor) Require(color == static_cast<TColor>(*colorNumber));
  if (isNamedColor) Require(IsSystemColor(color) == (value.starts_with("clWindow") || value == "clBtnFace"));
  CheckRefusal(isColor, color, TColor{0x12345678}, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  const TFormDescription read = ReadFormDescription(lines);

  // Items and properties: on lines of the text, in order, each name an identifier written on its
  // line, an item's line not indented and a property's indented.
  std::size_t last = 0;
  for (std::size_t i = 0; i < read.Items.size(); ++i) {
    const TFormItem& item = read.Items[i];
    Require(item.Line > last && item.Line <= lines.size());
    last = item.Line;
    const std::string& line = lines[item.Line - 1];
    Require(!IsBlank(line[0]) && !CountsForNothing(line));
    Require(IsIdentifier(item.Name) && IsIdentifier(item.Kind));
    Require(line.starts_with(item.Name) && line.find(item.Kind) != std::string::npos);
    Require(item.Parent.empty() == (i == 0));
    if (!item.Parent.empty()) Require(IsIdentifier(item.Parent) && WithoutEndBlanks(line).ends_with(item.Parent));
    std::set<std::string> names;
    for (const TFormProperty& property : item.Properties) {
      Require(property.Line > last && property.Line <= lines.size());
      last = property.Line;
      const std::string& propertyLine = lines[property.Line - 1];
      Require(IsBlank(propertyLine[0]));
      Require(IsIdentifier(property.Name) && names.insert(property.Name).second);
      Require(!property.Value.empty() && !IsBlank(property.Value.front()) && !IsBlank(property.Value.back()));
      Require(WithoutEndBlanks(propertyLine).ends_with(property.Value) &&
              propertyLine.find(property.Name) < propertyLine.find('='));
      CheckValueReadings(property.Value);
    }
  }

  // The fault: on a line of the text after everything read, one that counts; line 0 only for
  // a text with no item at all.
  if (read.Items.empty()) Require(read.Error.has_value());
  if (read.Error) {
    if (read.Error->Line == 0) {
      Require(read.Items.empty());
      for (const std::string& line : lines) Require(CountsForNothing(line));
    } else {
      Require(read.Error->Line > last && read.Error->Line <= lines.size());
      Require(!CountsForNothing(lines[read.Error->Line - 1]));
    }
    Require(!read.Error->Reason.empty());
  }
  return 0;
}
