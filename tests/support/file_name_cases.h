// Test support: one table of file names that the payload packer, the payload reader and the
// uninstaller must all judge alike, each a plain name or not.
#pragma once

#include <string>
#include <vector>

struct TFileNameCase {
  const char* Label;
  std::string Name;  // one part of a path, UTF-8
  bool Plain;        // the file it spells, in any folder
};

// Devices with and without extensions, in any case, with trailing dots and blanks; names
// Windows would read as another one; characters it refuses; and names that only look like those.
inline const std::vector<TFileNameCase> kFileNameCases = {
    {"a device", "CON", false},
    {"a device in lower case with an extension", "prn.txt", false},
    {"a device with a trailing blank", "Aux ", false},
    {"a device with two extensions", "nul.tar.gz", false},
    {"a device followed by a blank and an extension", "CON .txt", false},
    {"a device with trailing dots", "con..", false},
    {"the port numbered 0", "COM0", false},
    {"the port numbered 9", "lpt9", false},
    {"a port with a superscript one", "COM\xC2\xB9.txt", false},
    {"a port with a superscript two", "LPT\xC2\xB2", false},
    {"a port with a superscript three", "com\xC2\xB3", false},
    {"the console's input", "CONIN$", false},
    {"the console's output", "conout$.log", false},
    {"the clock", "Clock$", false},
    {"a trailing dot", "x.", false},
    {"a trailing blank", "x ", false},
    {"the folder itself", ".", false},
    {"the parent", "..", false},
    {"a control character",
     "a\x01"
     "b.txt",
     false},
    {"a tab", "a\tb.txt", false},
    {"a colon", "a:b", false},
    {"wildcards", "a*b?.txt", false},
    {"angle brackets", "a<b>.txt", false},
    {"a pipe", "a|b", false},
    {"a quote", "a\"b", false},
    {"like a device, longer", "Console.txt", true},
    {"NULL is no device", "NULL", true},
    {"the port numbered 10", "COM10", true},
    {"a port without a number", "LPT", true},
    {"the clock without its dollar", "CLOCK", true},
    {"a device's name inside a longer one", "nul-ou-presque.txt", true},
    {"dots inside", "a..b.txt", true},
    {"leading dots", "..x", true},
    {"accents", "Ma\xC3\xAEtre.rtf", true},
    {"a character beyond Latin", "\xE2\x82\xAC", true},
};
