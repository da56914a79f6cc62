// An ordered list of 8-bit (UTF-8) text lines, with the text-file format of the setup's logs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_lines.h"

class TStringList {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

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
