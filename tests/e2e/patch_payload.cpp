// Test helper: makes a copy of the setup program whose payload resource is damaged or cut short.
//
//   patch_payload damage   SETUP.EXE COPY.EXE   flips bytes in the middle of the payload stream
//   patch_payload truncate SETUP.EXE COPY.EXE   halves the payload's size in the resource table
//
// The copy is a valid program that Windows loads; only what it finds in its FILES resource changes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t Read16(const TBytes& b, std::size_t at) {
  if (at + 2 > b.size()) throw std::runtime_error("read past the end of the file");
  return b[at] | b[at + 1] << 8;
}

std::uint32_t Read32(const TBytes& b, std::size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("read past the end of the file");
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void Write32(TBytes& b, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct TSection {
  std::uint32_t VirtualAddress, VirtualSize, RawOffset, RawSize;
};

struct TImage {
  std::vector<TSection> Sections;
  std::uint32_t ResourceRva = 0;

  std::size_t FileOffset(std::uint32_t rva) const {
    for (const TSection& s : Sections) {
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.VirtualSize, s.RawSize)) {
        return s.RawOffset + (rva - s.VirtualAddress);
      }
    }
    throw std::runtime_error("address outside every section");
  }
};

TImage ReadImage(const TBytes& b) {
  if (Read16(b, 0) != 0x5A4D) throw std::runtime_error("not a program (no MZ header)");
  const std::uint32_t pe = Read32(b, 0x3C);
  if (Read32(b, pe) != 0x00004550) throw std::runtime_error("no PE signature");
  const std::uint32_t sectionCount = Read16(b, pe + 6);
  const std::uint32_t optionalSize = Read16(b, pe + 20);
  const std::size_t optional = pe + 24;
  const std::uint32_t magic = Read16(b, optional);
  const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
  TImage image;
  image.ResourceRva = Read32(b, directories + 2 * 8);
  const std::size_t table = optional + optionalSize;
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    const std::size_t s = table + i * 40;
    image.Sections.push_back({Read32(b, s + 12), Read32(b, s + 8), Read32(b, s + 20), Read32(b, s + 16)});
  }
  return image;
}

// Finds the entry named `name` in the resource directory at `directory` (offset in the file);
// returns the entry's target offset field.
std::optional<std::uint32_t> FindNamedEntry(const TBytes& b, std::size_t root, std::size_t directory,
                                            const std::string& name) {
  const std::uint32_t named = Read16(b, directory + 12);
  for (std::uint32_t i = 0; i < named; ++i) {
    const std::size_t entry = directory + 16 + i * 8;
    const std::uint32_t nameField = Read32(b, entry);
    if ((nameField & 0x80000000u) == 0) continue;
    const std::size_t text = root + (nameField & 0x7FFFFFFFu);
    const std::uint32_t length = Read16(b, text);
    std::string found;
    for (std::uint32_t k = 0; k < length; ++k) found.push_back(static_cast<char>(Read16(b, text + 2 + 2 * k)));
    if (found == name) return Read32(b, entry + 4);
  }
  return std::nullopt;
}

// The file offset of the FILES/FILES resource's data entry.
std::size_t PayloadDataEntry(const TBytes& b) {
  const TImage image = ReadImage(b);
  if (image.ResourceRva == 0) throw std::runtime_error("the program has no resources");
  const std::size_t root = image.FileOffset(image.ResourceRva);
  const auto type = FindNamedEntry(b, root, root, "FILES");
  if (!type || (*type & 0x80000000u) == 0) throw std::runtime_error("no FILES resource type");
  const auto name = FindNamedEntry(b, root, root + (*type & 0x7FFFFFFFu), "FILES");
  if (!name || (*name & 0x80000000u) == 0) throw std::runtime_error("no FILES resource");
  const std::size_t languages = root + (*name & 0x7FFFFFFFu);
  if (Read16(b, languages + 12) + Read16(b, languages + 14) == 0) throw std::runtime_error("no language entry");
  const std::uint32_t target = Read32(b, languages + 16 + 4);
  if ((target & 0x80000000u) != 0) throw std::runtime_error("unexpected directory level");
  return root + target;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: patch_payload damage|truncate SETUP.EXE COPY.EXE\n";
    return 2;
  }
  const std::string mode = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const std::size_t entry = PayloadDataEntry(bytes);
    const std::uint32_t dataRva = Read32(bytes, entry);
    const std::uint32_t size = Read32(bytes, entry + 4);
    if (mode == "damage") {
      const std::size_t data = ReadImage(bytes).FileOffset(dataRva);
      for (std::size_t i = data + size / 2; i < data + size / 2 + 64 && i < data + size; ++i) bytes[i] ^= 0x5A;
    } else if (mode == "truncate") {
      Write32(bytes, entry + 4, size / 2);
    } else {
      throw std::runtime_error("unknown mode " + mode);
    }
    std::cout << "payload of " << size << " bytes: " << mode << "\n";
  } catch (const std::exception& error) {
    std::cerr << "patch_payload: " << error.what() << "\n";
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
