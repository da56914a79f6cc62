#!/usr/bin/env python3
"""Packs a payload for the floors: every record with its full Windows path, as the default
installation places it, uncompressed (floor a) and as one zlib stream (floors b and c).

    bench/floors/pack_floor.py PAYLOAD_DIR RAW_OUT ZLIB_OUT

Layout: u32 record count; per record u16 path length in UTF-16 units, the path in UTF-16LE,
u64 last-write time (FILETIME, the manifest's local time taken as UTC: the benchmark runs with
TZ=UTC), u32 size, the bytes. The zlib file is u32 inflated size, then the stream, compressed at
the level our setup's packer uses (9).
"""
import calendar
import os
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from manifest import PROGRAM_RECORDS, manifest_records  # noqa: E402

PROGRAM_FOLDER = "C:\\Program Files\\Corvelle\\"
PUBLIC_FOLDER = "C:\\ProgramData\\Corvelle\\Public\\"


def filetime(stamp):
    seconds = calendar.timegm(time.strptime(stamp, "%Y-%m-%d %H:%M:%S"))
    return (seconds + 11644473600) * 10_000_000


def main():
    payload, raw_out, zlib_out = sys.argv[1:4]
    records = []
    for name, source, stamp in manifest_records(payload):
        folder = PROGRAM_FOLDER if name in PROGRAM_RECORDS else PUBLIC_FOLDER
        path = (folder + name).encode("utf-16-le")
        with open(os.path.join(payload, source), "rb") as data_file:
            data = data_file.read()
        records.append(struct.pack("<H", len(path) // 2) + path + struct.pack("<QI", filetime(stamp), len(data)) + data)
    raw = struct.pack("<I", len(records)) + b"".join(records)
    with open(raw_out, "wb") as f:
        f.write(raw)
    with open(zlib_out, "wb") as f:
        f.write(struct.pack("<I", len(raw)) + zlib.compress(raw, 9))


if __name__ == "__main__":
    main()
