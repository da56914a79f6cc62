// The values of a window description's properties, read from their text: numbers, strings, colours, names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/color_values.h"

// Each Parse...Value returns true and sets `result`, or returns false with `result` untouched
// and `error` saying what is wrong with the value.

// A decimal integer, optionally negative, within the range of int: "12", "-3".
bool ParseIntegerValue(std::string_view value, int& result, std::string& error);
// "true" or "false".
bool ParseBooleanValue(std::string_view value, bool& result, std::string& error);
// A double-quoted UTF-8 string in which \" stands for a quote and \\ for a backslash, with
// nothing after its closing quote.
bool ParseStringValue(std::string_view value, std::wstring& result, std::string& error);
// An identifier: a letter or an underscore, then letters, digits and underscores.
bool ParseIdentifierValue(std::string_view value, std::string& result, std::string& error);
// A colour: an integer 0 to 16777215 (0xBBGGRR) or one of the names clBtnFace, clWindow,
// clWindowText, clWhite, clBlack, clNavy.
bool ParseColorValue(std::string_view value, TColor& result, std::string& error);

// One value of an enumeration and its name in a window description.
template <class E>
struct TEnumName {
  const char* Name;
  E Value;
};

// An identifier that names one of `names`.
template <class E, std::size_t N>
bool ParseEnumValue(std::string_view value, const TEnumName<E> (&names)[N], E& result, std::string& error) {
  std::string identifier;
  if (!ParseIdentifierValue(value, identifier, error)) return false;
  for (const TEnumName<E>& entry : names) {
    if (identifier == entry.Name) {
      result = entry.Value;
      return true;
    }
  }
  error = "unknown value \"" + identifier + "\"";
  return false;
}

// Parses `value` with one of the Parse...Value functions and hands the result to `set`;
// returns false, without calling `set`, when the value does not parse. Keeps each kind's
// SetProperty to one line per property.
template <class V, class Set>
bool ApplyValue(bool (*parse)(std::string_view, V&, std::string&), std::string_view value, std::string& error,
                Set set) {
  V parsed{};
  if (!parse(value, parsed, error)) return false;
  set(std::move(parsed));
  return true;
}

template <class E, std::size_t N, class Set>
bool ApplyEnumValue(const TEnumName<E> (&names)[N], std::string_view value, std::string& error, Set set) {
  E parsed{};
  if (!ParseEnumValue(value, names, parsed, error)) return false;
  set(parsed);
  return true;
}
