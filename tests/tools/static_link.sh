#!/usr/bin/env bash
# The setup and the word processor it carries run on a bare Windows: they import no DLL but
# Windows' own (the C++ runtime, threads and zlib are linked in). A program named after
# --kernel32-only runs from a folder where a DLL may be planted beside it (a downloads folder,
# the uninstaller's temporary folder): it imports kernel32 and the C runtime only, and loads
# every other system DLL itself once it has restricted the DLL search to the system folder.
#
# static_link.sh PROGRAM... [--kernel32-only PROGRAM...]
set -euo pipefail
windows_dlls='kernel32.dll|user32.dll|gdi32.dll|shell32.dll|advapi32.dll|ole32.dll|comctl32.dll|comdlg32.dll|msvcrt.dll|api-ms-win-[a-z0-9-]+\.dll'
kernel32_only=false
status=0
for program in "$@"; do
  if [ "$program" = --kernel32-only ]; then
    kernel32_only=true
    continue
  fi
  [ -f "$program" ] || { echo "FAIL: $program is missing" >&2; status=1; continue; }
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  dlls=$(echo $dlls)
  if $kernel32_only; then
    wrong=$([ "$dlls" = "kernel32.dll msvcrt.dll" ] || echo "$dlls, expected exactly kernel32.dll msvcrt.dll")
  else
    wrong=$(tr ' ' '\n' <<<"$dlls" | grep -v -x -E "$windows_dlls" | tr '\n' ' ' || true)
  fi
  if [ -n "$wrong" ]; then
    echo "FAIL: $program imports ${wrong% }" >&2
    status=1
  else
    echo "ok: $program imports only $dlls"
  fi
done
exit $status
