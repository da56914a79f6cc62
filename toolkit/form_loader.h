// The window loader: builds a window's controls from its readable text description.
//
// A description is UTF-8 text, one item a line; blank lines and lines whose first non-blank
// character is '#' are ignored:
//
//   MainForm: TMainForm              the window itself: its name and its own kind
//     ClientWidth = 492              indented lines set properties of the control above
//   TopPan: TPanel in MainForm       a control: name, kind, and its parent defined earlier
//     Left = 0
//     Caption = "Suivant \"&>\""     a double-quoted string, with \" and \\ as escapes
//     Checked = true                 true or false
//     Shape = bsLeftLine             an identifier: an enumeration's value
//     OnClick = BNClk                an event: the name of one of the given handlers
//
// Controls are created in the order of the description, which is also their stacking order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/control.h"
#include "toolkit/form.h"

using TControlFactory = std::function<std::unique_ptr<TControl>(std::string name)>;
using TEventHandlers = std::map<std::string, TNotifyEvent, std::less<>>;

// Makes a kind of control known to the loader under `kind`, replacing an earlier entry of
// that name. Only known kinds can be loaded.
void RegisterControlKind(std::string kind, TControlFactory factory);

// Makes T known under its kind name.
template <class T>
void RegisterControlKind() {
  RegisterControlKind(T(std::string()).KindName(), [](std::string name) -> std::unique_ptr<TControl> {
    return std::make_unique<T>(std::move(name));
  });
}

// Forgets every kind.
void ClearControlKinds();

// Whether `kind` is known to the loader.
bool IsControlKindRegistered(std::string_view kind);

// Makes the nine kinds of the toolkit known: TBevel, TButton, TCheckBox, TComboBox, TEdit,
// TImage, TLabel, TMemo, TPanel.
void RegisterStandardControlKinds();

// Builds the controls of `description` under `form`, in the description's order, and sets
// their properties and the window's own. The first item must be the window itself, named
// form.Name() and of kind form.KindName(); an event property binds the handler of that name.
// Throws EFormError, whose message gives the line number, the control and the property, for
// anything wrong: an unknown kind, property, event or handler, a parent not defined before
// its child or unable to hold controls, a name used twice, a property set twice, a value of
// the wrong form, a property line before any control. The window then keeps what was built
// before the faulty line.
void LoadForm(TForm& form, std::string_view description, const TEventHandlers& handlers);
