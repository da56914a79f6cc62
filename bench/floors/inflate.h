/* Floors of the benchmark: the FILES resource inflated into one buffer. */
#pragma once

#include <stddef.h>

/* The FILES resource (u32 inflated size, then one zlib stream) inflated into one buffer that
   is never released, its size in *size; NULL when the stream is damaged. */
unsigned char* InflateFiles(size_t* size);
