#!/usr/bin/env python3
"""Prepares the peer installer's build from a payload: its files staged with their manifest
dates (NSIS stores each source file's last-write time and gives it to the installed file), and
the list of File commands that peer.nsi includes, in manifest order.

    bench/peer/stage.py PAYLOAD_DIR OUT_DIR

Writes OUT_DIR/files/... and OUT_DIR/files.nsh. The dates are the manifest's local times read
in the time zone of this process (the benchmark runs with TZ=UTC).
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from manifest import PROGRAM_RECORDS, manifest_records  # noqa: E402


def nsis_text(text):
    """Text inside double quotes in an NSIS script: $ and " written as NSIS escapes them."""
    return text.replace("$", "$$").replace('"', '$\\"')


def main():
    payload, out = (os.path.abspath(path) for path in sys.argv[1:3])
    staged = os.path.join(out, "files")
    shutil.rmtree(staged, ignore_errors=True)
    commands = []
    folder = None
    for name, source, stamp in manifest_records(payload):
        target = os.path.join(staged, source)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(payload, source), target)
        seconds = time.mktime(time.strptime(stamp, "%Y-%m-%d %H:%M:%S"))
        os.utime(target, (seconds, seconds))

        record_folder = name.rpartition("\\")[0]
        if name in PROGRAM_RECORDS:
            out_path = "$INSTDIR"
        else:
            out_path = "$APPDATA\\Corvelle\\Public" + ("\\" + nsis_text(record_folder) if record_folder else "")
        if out_path != folder:
            commands.append(f'SetOutPath "{out_path}"\n')
            folder = out_path
        commands.append(f'File "{nsis_text(target)}"\n')
    with open(os.path.join(out, "files.nsh"), "w", encoding="utf-8") as f:
        f.write("".join(commands))


if __name__ == "__main__":
    main()
