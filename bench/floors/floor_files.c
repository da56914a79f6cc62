/* Writes the records of a floor payload: u32 count, then per record u16 path length (UTF-16
   units), the full Windows path, u64 FILETIME, u32 size, the bytes. */
#include "floor_files.h"

#include <windows.h>

#include <stdint.h>
#include <string.h>

/* Makes each folder of the path up to its last backslash; folders that exist are left alone. */
static void MakeFolders(const wchar_t* path, size_t folderLength) {
  wchar_t folder[MAX_PATH];
  for (size_t i = 3; i <= folderLength; ++i) {
    if (i < folderLength && path[i] != L'\\') continue;
    memcpy(folder, path, i * sizeof(wchar_t));
    folder[i] = L'\0';
    CreateDirectoryW(folder, NULL);
  }
}

int WriteRecords(const unsigned char* data, size_t size) {
  const unsigned char* p = data;
  const unsigned char* end = data + size;
  uint32_t count;
  memcpy(&count, p, 4);
  p += 4;
  wchar_t path[MAX_PATH];
  wchar_t lastFolder[MAX_PATH] = L"";
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t chars;
    memcpy(&chars, p, 2);
    if (chars >= MAX_PATH) return 0;
    memcpy(path, p + 2, chars * sizeof(wchar_t));
    path[chars] = L'\0';
    p += 2 + chars * sizeof(wchar_t);
    FILETIME time;
    uint32_t length;
    memcpy(&time, p, 8);
    memcpy(&length, p + 8, 4);
    p += 12;
    if (length > (size_t)(end - p)) return 0;

    /* The records of one folder follow each other: its folders are made once. */
    const size_t folderLength = (size_t)(wcsrchr(path, L'\\') - path);
    if (wcsncmp(path, lastFolder, folderLength) != 0 || lastFolder[folderLength] != L'\0') {
      MakeFolders(path, folderLength);
      memcpy(lastFolder, path, folderLength * sizeof(wchar_t));
      lastFolder[folderLength] = L'\0';
    }
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    const BOOL whole = WriteFile(file, p, length, &written, NULL) && written == length;
    SetFileTime(file, NULL, NULL, &time);
    CloseHandle(file);
    if (!whole) return 0;
    p += length;
  }
  return 1;
}

const unsigned char* FilesResource(size_t* size) {
  HRSRC resource = FindResourceW(NULL, L"FILES", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (resource == NULL) return NULL;
  *size = SizeofResource(NULL, resource);
  return LockResource(LoadResource(NULL, resource));
}
