// Which names Windows takes for exactly the file they spell: the one check shared by the payload
// reader, the payload packer and the uninstaller, so that what one accepts the others accept too.
#pragma once

#include <string_view>

// True for a name Windows opens as a device in any folder: CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9 (also with the superscript digits ¹, ² and ³), CONIN$, CONOUT$ and CLOCK$, in
// any case, alone or followed by an extension, with trailing dots and blanks ignored ("nul.txt",
// "Com1 ", "CON..").
bool IsDeviceName(std::wstring_view name);

// True for one part of a path that names exactly itself: not empty, not ending in a dot or a
// blank (Windows drops those, so ".", ".." and "name." name something else), without a
// character below U+0020 (U+0000 would end the path where Windows reads it), without
// wildcards, quotes, pipes, angle brackets or a colon (a drive or a data stream), without a
// separator, and no device. The checks look at code units only, so they answer the same on
// every machine whatever its language.
bool IsPlainName(std::wstring_view name);
