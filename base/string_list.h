// An ordered list of 8-bit (UTF-8) text lines, with the text-file format of the setup's logs.
#pragma once

#include <cstddef>
#include <optional>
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

class TStringList {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Insert(std::size_t index, std::string line);
  void Delete(std::size_t index);
  void Clear() { lines_.clear(); }
  std::size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  const std::string& operator[](std::size_t index) const { return lines_[index]; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Sorts the lines ascending under `compare`; lines that compare equal keep their order.
  void Sort(TLineCompare compare);

  // The index of the first line equal to `line` under `compare`, or nothing.
  std::optional<std::size_t> IndexOf(const std::string& line, TLineCompare compare) const;

  // Replaces the lines with those of the file at `path` (SplitTextLines).
  // Throws ETextFileError, with the lines unchanged, when the file cannot be opened or read.
  void LoadFromFile(const std::wstring& path);

  // Replaces the file at `path` (or makes it) with the lines (JoinTextLines). The text first goes
  // to "<path>.new-<process id>" in the same folder, reaches the disk, and is then renamed over
  // `path`. Throws ETextFileError when that file cannot be created or completely written, or
  // the rename is refused (the old file read-only, open elsewhere, or a folder); the old file
  // then stays exactly as it was, and the new one is removed.
  void SaveToFile(const std::wstring& path) const;

 private:
  std::vector<std::string> lines_;
};
