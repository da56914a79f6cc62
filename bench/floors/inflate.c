/* Inflates the FILES resource into one buffer with one call to zlib. */
#include "inflate.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include "floor_files.h"

unsigned char* InflateFiles(size_t* size) {
  size_t packedSize = 0;
  const unsigned char* packed = FilesResource(&packedSize);
  if (packed == NULL || packedSize < 4) return NULL;
  uint32_t inflatedSize;
  memcpy(&inflatedSize, packed, 4);
  unsigned char* buffer = malloc(inflatedSize);
  uLongf length = inflatedSize;
  if (buffer == NULL || uncompress(buffer, &length, packed + 4, (uLong)(packedSize - 4)) != Z_OK ||
      length != inflatedSize) {
    return NULL;
  }
  *size = length;
  return buffer;
}
