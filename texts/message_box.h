// The one way the setup shows a message to the user and reads the answer.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

enum TMessageKind : std::uint8_t { mkError = 0, mkInformation = 1, mkQuestion = 2 };

enum TMessageButton : std::uint8_t { mbYes = 0, mbNo = 1, mbOK = 2, mbAbort = 3, mbRetry = 4, mbIgnore = 5 };

// A set of buttons, one bit per button (bit n for the button of ordinal n).
class TMessageButtons {
 public:
  constexpr TMessageButtons() = default;
  constexpr TMessageButtons(std::initializer_list<TMessageButton> buttons) {
    for (const TMessageButton button : buttons) bits_ |= static_cast<std::uint8_t>(1u << button);
  }
  static constexpr TMessageButtons FromBits(std::uint8_t bits) {
    TMessageButtons set;
    set.bits_ = bits;
    return set;
  }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(TMessageButton button) const { return (bits_ >> button & 1u) != 0; }
  constexpr bool operator==(const TMessageButtons&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

// Answers as the caller sees them: the button that closed the box.
enum TMessageResult : std::int32_t {
  kResultOK = 1,  // OK, or the box was closed, or it could not be shown
  kResultAbort = 3,
  kResultRetry = 4,
  kResultIgnore = 5,
  kResultYes = 6,
  kResultNo = 7,
};

// The Windows message-box style for a kind and a set of buttons, task-modal.
unsigned MessageBoxStyle(TMessageKind kind, TMessageButtons buttons);

// The caller's answer for what MessageBoxW returned.
TMessageResult MessageBoxResult(int windowsResult);

// Shows `text` (UTF-8) with the setup's title as caption, the icon of `kind` and the buttons of
// `buttons`, owned by the application's window when there is one, and returns the answer.
TMessageResult ShowMessageBox(std::string_view text, TMessageKind kind, TMessageButtons buttons);

// The same with `caption` (UTF-8) as the box's title: the uninstaller's boxes are titled like the
// product.
TMessageResult ShowMessageBox(std::string_view caption, std::string_view text, TMessageKind kind,
                              TMessageButtons buttons);

// Something that answers messages instead of a box on screen: the tests' stand-in for a person.
using TMessageAnswerer =
    std::function<TMessageResult(std::string_view text, TMessageKind kind, TMessageButtons buttons)>;

// From now on ShowMessageBox asks `answerer` instead of showing a box; an empty answerer brings
// the box back. Returns the answerer that was in place.
TMessageAnswerer SetMessageAnswerer(TMessageAnswerer answerer);
