// The window loader: builds a window's controls from its readable text description.
#include "toolkit/form_loader.h"

#include <cstddef>
#include <utility>

#include "base/string_list.h"
#include "toolkit/bevel.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/form_description.h"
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// "OnClick", "OnChange": an event rather than a property.
bool IsEventName(std::string_view property) {
  return property.size() > 2 && property.starts_with("On") && property[2] >= 'A' && property[2] <= 'Z';
}

// Builds the controls of a description read into items (toolkit/form_description), in order;
// every fault leaves through Fail with where it was found.
class TFormBuilder {
 public:
  TFormBuilder(TForm& form, const TEventHandlers& handlers) : form_(form), handlers_(handlers) {}

  void Build(std::string_view description) {
    if (description.starts_with(kByteOrderMark)) description.remove_prefix(kByteOrderMark.size());
    const TFormDescription read = ReadFormDescription(SplitTextLines(description));
    // The items hold what came before the first fault of form: they are built first, so that
    // a fault of meaning on an earlier line is the one reported, and the window keeps what was
    // built before the faulty line.
    for (const TFormItem& item : read.Items) {
      lineNumber_ = item.Line;
      TControl& control = BuildItem(item);
      for (const TFormProperty& property : item.Properties) {
        lineNumber_ = property.Line;
        SetProperty(control, property);
      }
    }
    if (read.Error) {
      lineNumber_ = read.Error->Line;
      Fail(read.Error->Control, read.Error->Property, read.Error->Reason);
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

  // The window itself for the first item, else a new control under its parent.
  TControl& BuildItem(const TFormItem& item) {
    const std::string& name = item.Name;
    if (item.Parent.empty()) {
      if (item.Kind != form_.KindName() || name != form_.Name()) {
        Fail(name, {}, "expected the window \"" + form_.Name() + ": " + form_.KindName() + "\" first");
      }
      return form_;
    }

    if (name == form_.Name() || form_.FindDescendant(name) != nullptr) Fail(name, {}, "name already used");
    const auto factory = ControlKinds().find(item.Kind);
    if (factory == ControlKinds().end()) Fail(name, {}, "unknown kind \"" + item.Kind + "\"");
    const std::string& parentName = item.Parent;
    TControl* parent = parentName == form_.Name() ? &form_ : form_.FindDescendant(parentName);
    if (parent == nullptr) Fail(name, {}, "parent \"" + parentName + "\" is not defined before");
    if (!parent->AcceptsChildren()) {
      Fail(name, {}, "parent \"" + parentName + "\" is a " + parent->KindName() + ", which holds no controls");
    }
    std::unique_ptr<TControl> control = factory->second(name);
    TControl& built = *control;
    parent->InsertChild(std::move(control));
    return built;
  }

  // A property's value, or an event's handler.
  void SetProperty(TControl& control, const TFormProperty& property) {
    const std::string& name = control.Name();
    std::string error;
    if (!IsEventName(property.Name)) {
      if (!control.SetProperty(property.Name, property.Value, error)) Fail(name, property.Name, error);
      return;
    }
    TNotifyEvent* slot = control.EventSlot(property.Name);
    if (slot == nullptr) Fail(name, property.Name, std::string("a ") + control.KindName() + " has no such event");
    std::string handlerName;
    if (!ParseIdentifierValue(property.Value, handlerName, error)) Fail(name, property.Name, error);
    const auto handler = handlers_.find(handlerName);
    if (handler == handlers_.end()) Fail(name, property.Name, "no handler named \"" + handlerName + "\"");
    *slot = handler->second;
  }

  TForm& form_;
  const TEventHandlers& handlers_;
  std::size_t lineNumber_ = 0;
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
  TFormBuilder(form, handlers).Build(description);
}
