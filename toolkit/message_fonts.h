// The system's message font and its bold variant: the fonts of every control, made once for the process.
#pragma once

#include <windows.h>

// The system's message font (the one its message boxes use), the font of every control. Made on
// first use and kept to the end of the process, since windows keep drawing with it until they
// go; nullptr while Windows cannot make it (the windows then draw in the system font), and the
// next call tries again.
HFONT MessageFont();
// The same font in bold, for the texts that stand out; made, kept and retried alike.
HFONT BoldMessageFont();
