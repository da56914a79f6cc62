// Fuzz target of the window description's reader: it ends, every item and property it gives
// stands on a line of the text, in order and before the fault, with its names and value read
// from that line, and every fault names a line within the text.
//
// Input: the description's text, its lines parted at LF (anything else, CR and NUL included,
// stays in a line: the reader must take any line it is given).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form_description.h"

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
