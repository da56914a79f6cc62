// The toolkit's colours: a plain colour or one of the system's, resolved when a control is drawn.
#pragma once

#include <windows.h>

#include "toolkit/color_values.h"

static_assert(kSystemWindowIndex == COLOR_WINDOW && kSystemWindowTextIndex == COLOR_WINDOWTEXT &&
              kSystemButtonFaceIndex == COLOR_BTNFACE);

// The colour as Windows draws it now: a system colour resolved in the user's colour scheme.
inline COLORREF ResolvedColor(TColor color) {
  return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF)) : color;
}
// The system's own brush of a system colour, shared and never to be deleted; nullptr for a plain
// colour, whose brush its control makes and owns.
inline HBRUSH SystemColorBrush(TColor color) {
  return IsSystemColor(color) ? GetSysColorBrush(static_cast<int>(color & 0xFF)) : nullptr;
}
