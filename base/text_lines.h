// Text lines in the text-file format of the setup's logs: how bytes split into lines and how
// lines join into bytes. Plain string work, shared by the string lists, the log readers and
// their fuzz targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Compares two lines: negative, zero (equal) or positive, like strcmp.
using TLineCompare = int (*)(const std::string& a, const std::string& b);

// Splits text-file bytes into lines: a line ends at CR LF, at a lone CR or at a lone LF; a NUL
// byte ends the text. A final line without a line break still counts; a text ending in a line
// break has no empty line after it.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// Joins lines into text-file bytes: every line, the last one too, followed by CR LF. No lines
// give no bytes.
std::string JoinTextLines(const std::vector<std::string>& lines);
