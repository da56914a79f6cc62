// A window description read into plain data: the window and its controls, their properties, each with its line.
//
// The reading knows the description's form only (see toolkit/form_loader.h): which line names
// a control, which sets a property, and what must hold between lines. Whether a kind, a parent,
// a property or a value means anything is for the form loader, which builds the controls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// "NAME = VALUE" under an item, the value as written (blanks around it dropped, never empty).
struct TFormProperty {
  std::size_t Line = 0;  // its line in the description, from 1
  std::string Name;      // an identifier
  std::string Value;
};

// "NAME: KIND" (the window, the first item) or "NAME: KIND in PARENT" (a control).
struct TFormItem {
  std::size_t Line = 0;                   // its line in the description, from 1
  std::string Name;                       // an identifier
  std::string Kind;                       // an identifier
  std::string Parent;                     // an identifier; empty for the window
  std::vector<TFormProperty> Properties;  // in the description's order, each name once
};

// The first fault of form: its line (0 when the description holds no window at all), the
// control and the property it concerns where there are ones, and what is wrong.
struct TFormDescriptionError {
  std::size_t Line = 0;
  std::string Control;
  std::string Property;
  std::string Reason;
};

// The items read before the first fault, and that fault if there is one.
struct TFormDescription {
  std::vector<TFormItem> Items;
  std::optional<TFormDescriptionError> Error;
};

// Reads the description's lines (line i is line number i + 1). Blank lines and lines whose
// first non-blank character is '#' count for nothing; a line starting with a blank sets a
// property of the item above, any other line names an item. Reading stops at the first fault:
// a line of neither form, a name that is not an identifier, a first item with a parent or a
// later one without, a property line before any item, a property without a value or set twice
// on one item; a description with no item at all is a fault too.
TFormDescription ReadFormDescription(const std::vector<std::string>& lines);
