// Build-time packer: turns the payload manifest and its files into the setup's FILES resource.
//
//   pack_payload MANIFEST SOURCE_DIR OUTPUT [TOKEN=PATH ...]
//
// Sources are read relative to SOURCE_DIR unless absolute; a source written as one of the
// TOKENs (for example @CWP_EXE@) is replaced by its PATH, so built programs can be packed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "tools/payload_container.h"
#include "tools/payload_manifest.h"

namespace {

namespace fs = std::filesystem;

bool ReadWholeFile(const fs::path& path, std::string& bytes, std::string& error) {
  std::error_code code;
  const auto size = fs::file_size(path, code);
  if (code) {
    error = "cannot read " + path.string() + ": " + code.message();
    return false;
  }
  if (size > kMaxRecordSize) {
    error = path.string() + " has " + std::to_string(size) + " bytes; a record may hold at most 2 GiB - 1";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in && !in.eof()) {
    error = "cannot read " + path.string();
    return false;
  }
  bytes = content.str();
  return true;
}

int Fail(const std::string& message) {
  std::cerr << "pack_payload: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Fail("usage: pack_payload MANIFEST SOURCE_DIR OUTPUT [TOKEN=PATH ...]");
  const fs::path manifestPath = argv[1];
  const fs::path sourceDir = argv[2];
  const fs::path outputPath = argv[3];
  std::map<std::string, std::string> substitutes;
  for (int i = 4; i < argc; ++i) {
    const std::string pair = argv[i];
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) return Fail("expected TOKEN=PATH, got \"" + pair + "\"");
    substitutes[pair.substr(0, equals)] = pair.substr(equals + 1);
  }

  std::string manifestText;
  std::string error;
  if (!ReadWholeFile(manifestPath, manifestText, error)) return Fail(error);
  std::vector<TManifestEntry> entries;
  if (error = ParseManifest(manifestText, entries); !error.empty()) {
    return Fail(manifestPath.string() + ": " + error);
  }
  if (entries.empty()) return Fail(manifestPath.string() + ": the manifest lists no file");

  std::string container;
  for (const TManifestEntry& entry : entries) {
    const auto substitute = substitutes.find(entry.Source);
    const fs::path source = substitute != substitutes.end() ? fs::path(substitute->second) : sourceDir / entry.Source;
    std::string data;
    if (!ReadWholeFile(source, data, error)) {
      return Fail(manifestPath.string() + " line " + std::to_string(entry.Line) + ": " + error);
    }
    if (error = AppendRecord(container, entry.Name, EncodeDateTime(entry.Stamp), data); !error.empty()) {
      return Fail(manifestPath.string() + " line " + std::to_string(entry.Line) + ": " + error);
    }
  }

  const std::string compressed = CompressContainer(container);
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out.write(compressed.data(), static_cast<std::streamsize>(compressed.size()));
  out.close();
  if (!out) return Fail("cannot write " + outputPath.string());
  std::cout << "pack_payload: " << entries.size() << " records, " << container.size() << " bytes, " << compressed.size()
            << " compressed\n";
  return 0;
}
