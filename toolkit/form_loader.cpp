// The window loader: builds a window's controls from its readable text description.
#include "toolkit/form_loader.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "base/string_list.h"
#include "toolkit/bevel.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/property_values.h"

namespace {

std::map<std::string, TControlFactory, std::less<>>& ControlKinds() {
  static std::map<std::string, TControlFactory, std::less<>> kinds;
  return kinds;
}

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

bool IsIdentifier(std::string_view text) {
  std::string ignored, error;
  return ParseIdentifierValue(text, ignored, error);
}

// "OnClick", "OnChange": an event rather than a property.
bool IsEventName(std::string_view property) {
  return property.size() > 2 && property.starts_with("On") && property[2] >= 'A' && property[2] <= 'Z';
}

// Reads a description line by line; every fault leaves through Fail with where it was found.
class TFormReader {
 public:
  TFormReader(TForm& form, const TEventHandlers& handlers) : form_(form), handlers_(handlers) {}

  void Read(std::string_view description) {
    if (description.starts_with(kByteOrderMark)) description.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string> lines = SplitTextLines(description);
    for (std::size_t i = 0; i < lines.size(); ++i) {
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
    if (current_ == nullptr) {
      lineNumber_ = 0;
      Fail({}, {}, "the description holds no window");
    }
  }

 private:
  [[noreturn]] void Fail(std::string_view control, std::string_view property, const std::string& reason) const {
    std::string message = "window description";
    if (lineNumber_ != 0) message += ", line " + std::to_string(lineNumber_);
    if (!control.empty()) message += ", control \"" + std::string(control) + "\"";
    if (!property.empty()) message += ", property \"" + std::string(property) + "\"";
    throw EFormError(message + ": " + reason);
  }

  // "NAME: KIND" for the window, "NAME: KIND in PARENT" for a control.
  void ReadHeader(std::string_view content) {
    const std::size_t colon = content.find(':');
    const std::string_view name = Trimmed(content.substr(0, colon));
    if (colon == std::string_view::npos || !IsIdentifier(name)) {
      Fail({}, {}, "expected \"NAME: KIND in PARENT\" or an indented property line: " + std::string(content));
    }
    const std::vector<std::string_view> words = Words(content.substr(colon + 1));
    const bool withParent = words.size() == 3 && words[1] == "in";
    if (!(words.size() == 1 || withParent) || !IsIdentifier(words[0]) || (withParent && !IsIdentifier(words[2]))) {
      Fail(name, {}, "expected \"NAME: KIND in PARENT\": " + std::string(content));
    }
    const std::string_view kind = words[0];
    properties_.clear();

    if (current_ == nullptr) {
      // The first item is the window itself.
      if (withParent) Fail(name, {}, "the first item is the window itself and has no parent");
      if (kind != form_.KindName() || name != form_.Name()) {
        Fail(name, {}, "expected the window \"" + form_.Name() + ": " + form_.KindName() + "\" first");
      }
      current_ = &form_;
      return;
    }

    if (!withParent) Fail(name, {}, "a control needs a parent: \"NAME: KIND in PARENT\"");
    if (name == form_.Name() || form_.FindDescendant(name) != nullptr) Fail(name, {}, "name already used");
    const auto factory = ControlKinds().find(kind);
    if (factory == ControlKinds().end()) Fail(name, {}, "unknown kind \"" + std::string(kind) + "\"");
    const std::string_view parentName = words[2];
    TControl* parent = parentName == form_.Name() ? &form_ : form_.FindDescendant(parentName);
    if (parent == nullptr) Fail(name, {}, "parent \"" + std::string(parentName) + "\" is not defined before");
    if (!parent->AcceptsChildren()) {
      Fail(name, {},
           "parent \"" + std::string(parentName) + "\" is a " + parent->KindName() + ", which holds no controls");
    }
    std::unique_ptr<TControl> control = factory->second(std::string(name));
    current_ = control.get();
    parent->InsertChild(std::move(control));
  }

  // "PROPERTY = VALUE" for the control above.
  void ReadProperty(std::string_view content) {
    const std::size_t equals = content.find('=');
    const std::string property(Trimmed(content.substr(0, equals)));
    if (current_ == nullptr) Fail({}, property, "property line before any control");
    const std::string& name = current_->Name();
    if (equals == std::string_view::npos || !IsIdentifier(property)) {
      Fail(name, property, "expected \"PROPERTY = VALUE\": " + std::string(content));
    }
    const std::string value(Trimmed(content.substr(equals + 1)));
    if (value.empty()) Fail(name, property, "no value");
    if (!properties_.insert(property).second) Fail(name, property, "set twice");

    std::string error;
    if (!IsEventName(property)) {
      if (!current_->SetProperty(property, value, error)) Fail(name, property, error);
      return;
    }
    TNotifyEvent* slot = current_->EventSlot(property);
    if (slot == nullptr) Fail(name, property, std::string("a ") + current_->KindName() + " has no such event");
    std::string handlerName;
    if (!ParseIdentifierValue(value, handlerName, error)) Fail(name, property, error);
    const auto handler = handlers_.find(handlerName);
    if (handler == handlers_.end()) Fail(name, property, "no handler named \"" + handlerName + "\"");
    *slot = handler->second;
  }

  TForm& form_;
  const TEventHandlers& handlers_;
  std::size_t lineNumber_ = 0;
  TControl* current_ = nullptr;       // the control whose properties follow
  std::set<std::string> properties_;  // the properties already set on it
};

}  // namespace

void RegisterControlKind(std::string kind, TControlFactory factory) {
  ControlKinds().insert_or_assign(std::move(kind), std::move(factory));
}

void ClearControlKinds() { ControlKinds().clear(); }

bool IsControlKindRegistered(std::string_view kind) { return ControlKinds().contains(kind); }

void RegisterStandardControlKinds() {
  RegisterControlKind<TBevel>();
  RegisterControlKind<TButton>();
  RegisterControlKind<TCheckBox>();
  RegisterControlKind<TComboBox>();
  RegisterControlKind<TEdit>();
  RegisterControlKind<TImage>();
  RegisterControlKind<TLabel>();
  RegisterControlKind<TMemo>();
  RegisterControlKind<TPanel>();
}

void LoadForm(TForm& form, std::string_view description, const TEventHandlers& handlers) {
  TFormReader(form, handlers).Read(description);
}
