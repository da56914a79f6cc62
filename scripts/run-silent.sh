#!/usr/bin/env bash
# The main job: installs what is missing, builds, then runs the x86_64 setup silently under Wine
# in a throw-away prefix and prints what it installed and its exit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-run.XXXXXX")
prefix=$work/prefix
"$root/tests/e2e/make_prefix.sh" "$prefix" >/dev/null
export WINEPREFIX=$prefix WINEDEBUG=-all HOME=$prefix/.home
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

(cd "$prefix/drive_c" && find . -path ./windows -prune -o -type f -print | sort) >"$work/before"
set +e
timeout --kill-after=10 300 /usr/lib/wine/wine64 "$root/build/x86_64/setup.exe" /S "$@"
status=$?
set -e
wineserver -w || true
(cd "$prefix/drive_c" && find . -path ./windows -prune -o -type f -print | sort) >"$work/after"

echo "Files installed under C:\\:"
comm -13 "$work/before" "$work/after" | sed 's|^\./|  C:/|' || true
echo "setup.exe /S exit code: $status"
