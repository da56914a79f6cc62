#!/usr/bin/env bash
# The setup and the word processor it carries run on a bare Windows: they import no DLL but
# Windows' own (the C++ runtime, threads and zlib are linked in).
set -euo pipefail
status=0
for program in "$@"; do
  [ -f "$program" ] || { echo "FAIL: $program is missing" >&2; status=1; continue; }
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  foreign=$(echo "$dlls" | grep -v -x -E 'kernel32.dll|user32.dll|gdi32.dll|shell32.dll|advapi32.dll|ole32.dll|comctl32.dll|comdlg32.dll|msvcrt.dll|api-ms-win-[a-z0-9-]+\.dll' || true)
  if [ -n "$foreign" ]; then
    echo "FAIL: $program imports $(echo $foreign)" >&2
    status=1
  else
    echo "ok: $program imports only $(echo $dlls)"
  fi
done
exit $status
