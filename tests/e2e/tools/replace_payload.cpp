// Test helper: packs containers the packer would refuse, and makes one the payload of a setup copy.
//
// Usage (run under wine64; paths are Windows paths):
//
//   replace_payload pack CONTAINER NAME...
//       Writes to CONTAINER a zlib stream of one record per NAME, in that order, whatever the
//       name says: deliberately permissive, so that a test can build a hostile payload. Each
//       record holds its own name (UTF-8) followed by CR LF, dated 3 October 2024 at midnight.
//   replace_payload replace PROGRAM CONTAINER
//       Makes the bytes of CONTAINER the FILES resource of PROGRAM (a copy of the setup), in
//       the language the resource has there.
//
// Exit codes: 0 done; 1 a file cannot be read or written, or PROGRAM has no payload; 2 wrong
// usage.
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kRecordTime = 45568.0;  // 2024-10-03 00:00:00, local time

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string result(static_cast<std::size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
  return result;
}

void AppendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Lays out one record as the setup reads it: name length byte, name, time stamp, size, data.
// Nothing about the name is checked; a name over 255 bytes cannot be laid out at all.
bool AppendRecord(std::string& container, const std::string& name) {
  if (name.size() > 255) return false;
  const std::string data = name + "\r\n";
  container.push_back(static_cast<char>(name.size()));
  container += name;
  std::uint64_t timeBits;
  static_assert(sizeof timeBits == sizeof kRecordTime);
  std::memcpy(&timeBits, &kRecordTime, sizeof timeBits);
  AppendLittleEndian(container, timeBits, 8);
  AppendLittleEndian(container, data.size(), 4);
  container += data;
  return true;
}

bool ReadWholeFile(const wchar_t* path, std::string& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool read = GetFileSizeEx(file, &size) && size.QuadPart < 0x40000000;
  if (read) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD count = 0;
    read = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) && count == bytes.size();
  }
  CloseHandle(file);
  return read;
}

bool WriteWholeFile(const wchar_t* path, const std::string& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD count = 0;
  const bool written =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) && count == bytes.size();
  return CloseHandle(file) && written;
}

int Fail(const std::string& message, int code = 1) {
  std::fprintf(stderr, "replace_payload: %s\n", message.c_str());
  return code;
}

int Pack(const wchar_t* output, int count, wchar_t** names) {
  std::string container;
  for (int i = 0; i < count; ++i) {
    if (!AppendRecord(container, Utf8(names[i]))) return Fail("the name " + Utf8(names[i]) + " has over 255 bytes");
  }
  uLongf compressedSize = compressBound(static_cast<uLong>(container.size()));
  std::string compressed(compressedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                reinterpret_cast<const Bytef*>(container.data()), static_cast<uLong>(container.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return Fail("zlib could not compress the container");
  }
  compressed.resize(compressedSize);
  if (!WriteWholeFile(output, compressed)) return Fail("cannot write " + Utf8(output));
  std::printf("packed: %d records, %zu bytes, %zu compressed\n", count, container.size(), compressed.size());
  return 0;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
  reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
  return TRUE;
}

int Replace(const wchar_t* program, const wchar_t* containerPath) {
  std::string container;
  if (!ReadWholeFile(containerPath, container)) return Fail("cannot read " + Utf8(containerPath));

  // 1. The language of the payload now in the program: the new one takes its place, so that
  //    the setup finds only the new one.
  std::vector<WORD> languages;
  HMODULE image = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr) return Fail("cannot load " + Utf8(program));
  EnumResourceLanguagesW(image, L"FILES", L"FILES", CollectLanguage, reinterpret_cast<LONG_PTR>(&languages));
  FreeLibrary(image);
  if (languages.size() != 1) return Fail(Utf8(program) + " does not hold exactly one payload");

  // 2. The new payload, written into the program when the update ends.
  HANDLE update = BeginUpdateResourceW(program, FALSE);
  if (update == nullptr) return Fail("cannot open " + Utf8(program) + " for a resource update");
  if (!UpdateResourceW(update, L"FILES", L"FILES", languages[0], container.data(),
                       static_cast<DWORD>(container.size()))) {
    EndUpdateResourceW(update, TRUE);
    return Fail("cannot replace the payload of " + Utf8(program));
  }
  if (!EndUpdateResourceW(update, FALSE)) return Fail("cannot write " + Utf8(program));
  std::printf("replaced: %zu bytes, language 0x%04X\n", container.size(), languages[0]);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"pack" && argc >= 3) return Pack(argv[2], argc - 3, argv + 3);
  if (command == L"replace" && argc == 4) return Replace(argv[2], argv[3]);
  return Fail("usage: replace_payload pack CONTAINER NAME... | replace_payload replace PROGRAM CONTAINER", 2);
}
