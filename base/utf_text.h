// Conversions between the 8-bit (UTF-8) texts of the setup and the UTF-16 texts handed to Windows.
#pragma once

#include <string>
#include <string_view>

// Decodes UTF-8 bytes into UTF-16 code units, one code unit per sequence.
// The text ends at its first zero byte or at the end of the view, whichever comes first.
// A byte below 0x80 gives itself; a lead byte 110xxxxx takes one following byte and a lead
// byte 1110xxxx two, giving one code unit from their payload bits (the following bytes are
// taken as they are, without checking that they are continuation bytes). Any other byte
// (0x80 to 0xBF, 0xF0 and above) gives nothing and skips four bytes, so a four-byte
// sequence vanishes whole. A sequence cut off by the end of the text gives nothing: the
// decoder never reads past the text's end.
std::wstring Utf8ToWide(std::string_view text);

// Encodes every UTF-16 code unit on its own, surrogates included, in one byte (up to 0x7F),
// two bytes (up to 0x7FF) or three bytes; so any UTF-16 path survives the way to 8-bit text
// and back through Utf8ToWide unchanged.
std::string WideToUtf8(std::wstring_view text);
