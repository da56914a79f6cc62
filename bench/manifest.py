"""The payload manifest as the benchmark's scripts read it: one record per line."""

import os

# The records a setup writes into the program folder; every other one goes to the public data folder.
PROGRAM_RECORDS = ("cwp.exe", "Licence.txt")


def manifest_records(payload):
    """(record name, source file relative to the payload folder, "YYYY-MM-DD HH:MM:SS") of each
    line of payload.manifest in `payload`, in order; comments and empty lines skipped."""
    records = []
    with open(os.path.join(payload, "payload.manifest"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, source, stamp = line.split("\t")
            records.append((name, source, stamp))
    return records
