// The toolkit's colour values: a plain colour or one of the system's, as numbers, so that a
// window description's colours are read without Windows.
#pragma once

#include <cstdint>

// A colour: 0x00BBGGRR for a plain colour; with the top byte 0xFF the low byte is one of the
// system's colour indices (COLOR_BTNFACE, ...), resolved when the control is painted, so the
// control follows the user's colour scheme.
using TColor = std::uint32_t;
constexpr TColor kSystemColorFlag = 0xFF000000u;
// The system's colour indices the toolkit names: COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE.
constexpr TColor kSystemWindowIndex = 5;
constexpr TColor kSystemWindowTextIndex = 8;
constexpr TColor kSystemButtonFaceIndex = 15;
constexpr TColor kColorDialogFace = kSystemColorFlag | kSystemButtonFaceIndex;
constexpr TColor kColorWindow = kSystemColorFlag | kSystemWindowIndex;
constexpr TColor kColorWindowText = kSystemColorFlag | kSystemWindowTextIndex;
constexpr TColor RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return red | (TColor{green} << 8) | (TColor{blue} << 16);
}
constexpr bool IsSystemColor(TColor color) { return (color & kSystemColorFlag) == kSystemColorFlag; }
