/* Floors of the benchmark: the payload records written as plainly as Windows allows. */
#pragma once

#include <stddef.h>

/* Writes every record of a floor payload (bench/floors/pack_floor.py): each file created,
   written in one call, dated and closed, its folders made first. Returns 1, or 0 at the first
   file that could not be written whole (the files before it stay). */
int WriteRecords(const unsigned char* data, size_t size);

/* The FILES resource of this program, and its size in *size. */
const unsigned char* FilesResource(size_t* size);
