#!/usr/bin/env bash
# Makes the template Wine prefix that every end-to-end test copies: booted once, null graphics
# driver (windows need no display), no crash dialog, and real folders instead of links into
# the Linux home folder, so tests never write outside their own prefix.
#
#   tests/e2e/make_prefix.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "${1:?usage: make_prefix.sh PREFIX}")
wine64=/usr/lib/wine/wine64

rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A private home keeps wineboot from linking the prefix's shell folders to the real one.
export HOME=$prefix/.home
mkdir -p "$HOME"

"$wine64" wineboot -i >/dev/null 2>&1
"$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
"$wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -k || true
wineserver -w || true

# Shell folders (Desktop, Documents, ...) that wineboot made as links become real folders.
find "$prefix/drive_c/users" -maxdepth 2 -type l | while read -r link; do
  rm -f "$link"
  mkdir -p "$link"
done
echo "template prefix ready: $prefix"
