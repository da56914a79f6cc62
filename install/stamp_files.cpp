// The small files an installation leaves besides the payload: install stamp, common data file
// and portable marker.
#include "install/stamp_files.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "system/destination_folders.h"
#include "system/local_time.h"
#include "system/path_helpers.h"

namespace {

// Entries of the common data record: number, byte count, value.
constexpr std::int32_t kMomentEntry = 1;
constexpr std::int32_t kFlagEntry = 2;
constexpr char kFlagValue = '1';

void AppendInt32(std::string& bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

std::string StampBytes(TDateTime stamp) {
  static_assert(sizeof stamp == 8, "a date-time value is an 8-byte double");
  std::string bytes(sizeof stamp, '\0');
  std::memcpy(bytes.data(), &stamp, sizeof stamp);
  return bytes;
}

std::string CommonDataRecord(TDateTime now) {
  std::string record;
  AppendInt32(record, kMomentEntry);
  AppendInt32(record, sizeof now);
  record += StampBytes(now);
  AppendInt32(record, kFlagEntry);
  AppendInt32(record, sizeof kFlagValue);
  record.push_back(kFlagValue);
  return record;
}

TDateTime WriteInstallStamp(const std::wstring& hiddenFolder) {
  const TDateTime stamp = LocalNow();
  WriteWholeFile(CombinePath(hiddenFolder, kStampFileName), StampBytes(stamp));
  return stamp;
}

void WriteCommonData(const std::wstring& dataRoot) {
  const std::string record = CommonDataRecord(LocalNow());
  WriteWholeFile(CombinePath(dataRoot, kCommonDataName), record);
}

// Anything already named Corvelle.ini stays as it is: a marker of an earlier portable copy keeps
// its content, and a folder of that name leaves no room for the marker, which is then simply
// not written (the destination is not recognised as a portable copy later; nothing is reported,
// like every auxiliary file).
void WritePortableMarker(const std::wstring& destination) {
  const std::wstring marker = CombinePath(destination, kPortableMarker);
  if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  WriteWholeFile(marker, {});
}
