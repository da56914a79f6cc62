// A window description read into plain data: the window and its controls, their properties, each with its line.
#include "toolkit/form_description.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The words of `text`, separated by blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while ((i = text.find_first_not_of(kBlanks, i)) != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(kBlanks, i), text.size());
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

bool IsIdentifierStart(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_'; }

// A letter or an underscore, then letters, digits and underscores.
bool IsIdentifier(std::string_view text) {
  if (text.empty() || !IsIdentifierStart(text.front())) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return IsIdentifierStart(ch) || (ch >= '0' && ch <= '9'); });
}

// Reads the lines one by one; the first fault ends the reading.
class TDescriptionReader {
 public:
  TFormDescription Read(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size() && !result_.Error; ++i) {
      lineNumber_ = i + 1;
      const std::string& line = lines[i];
      const std::string_view content = Trimmed(line);
      if (content.empty() || content.front() == '#') continue;
      if (line.front() == ' ' || line.front() == '\t') {
        ReadProperty(content);
      } else {
        ReadHeader(content);
      }
    }
    if (!result_.Error && result_.Items.empty()) {
      lineNumber_ = 0;
      Fail({}, {}, "the description holds no window");
    }
    return std::move(result_);
  }

 private:
  void Fail(std::string_view control, std::string_view property, std::string reason) {
    result_.Error = TFormDescriptionError{lineNumber_, std::string(control), std::string(property), std::move(reason)};
  }

  // "NAME: KIND" for the window, "NAME: KIND in PARENT" for a control.
  void ReadHeader(std::string_view content) {
    const std::size_t colon = content.find(':');
    const std::string_view name = Trimmed(content.substr(0, colon));
    if (colon == std::string_view::npos || !IsIdentifier(name)) {
      return Fail({}, {}, "expected \"NAME: KIND in PARENT\" or an indented property line: " + std::string(content));
    }
    const std::vector<std::string_view> words = Words(content.substr(colon + 1));
    const bool withParent = words.size() == 3 && words[1] == "in";
    if (!(words.size() == 1 || withParent) || !IsIdentifier(words[0]) || (withParent && !IsIdentifier(words[2]))) {
      return Fail(name, {}, "expected \"NAME: KIND in PARENT\": " + std::string(content));
    }
    if (result_.Items.empty() && withParent) {
      return Fail(name, {}, "the first item is the window itself and has no parent");
    }
    if (!result_.Items.empty() && !withParent) {
      return Fail(name, {}, "a control needs a parent: \"NAME: KIND in PARENT\"");
    }
    TFormItem item;
    item.Line = lineNumber_;
    item.Name = name;
    item.Kind = words[0];
    if (withParent) item.Parent = words[2];
    result_.Items.push_back(std::move(item));
    properties_.clear();
  }

  // "PROPERTY = VALUE" for the item above.
  void ReadProperty(std::string_view content) {
    const std::size_t equals = content.find('=');
    const std::string property(Trimmed(content.substr(0, equals)));
    if (result_.Items.empty()) return Fail({}, property, "property line before any control");
    TFormItem& item = result_.Items.back();
    if (equals == std::string_view::npos || !IsIdentifier(property)) {
      return Fail(item.Name, property, "expected \"PROPERTY = VALUE\": " + std::string(content));
    }
    const std::string_view value = Trimmed(content.substr(equals + 1));
    if (value.empty()) return Fail(item.Name, property, "no value");
    if (!properties_.insert(property).second) return Fail(item.Name, property, "set twice");
    item.Properties.push_back(TFormProperty{lineNumber_, property, std::string(value)});
  }

  TFormDescription result_;
  std::size_t lineNumber_ = 0;
  std::set<std::string> properties_;  // the properties already set on the last item
};

}  // namespace

TFormDescription ReadFormDescription(const std::vector<std::string>& lines) { return TDescriptionReader().Read(lines); }
