#!/usr/bin/env bash
# What a silent installation and then a silent uninstallation leave behind, written as plain text
# that two builds can be compared by: every file of drive C outside the Windows folder (but its
# temporary folder) that the runs added, changed or removed, with its size, SHA-256 and date, the
# two registry keys, the diagnostic logs and the exit codes. Run it on the build before a change and after it, and diff the two files.
#
#   scripts/footprint.sh OUT [SETUP-ARGUMENT...]     (after scripts/build.sh)
#
# Values that change from run to run are written as such: the date of a file written by the
# runs, the install stamp and the common data file's bytes, Update.log's stamp
# lines, the dates a shortcut keeps, the times that begin the diagnostic log's lines, process ids in the names of the
# uninstaller's temporary copies, and the date values of the registry.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/footprint.sh OUT [SETUP-ARGUMENT...]}
shift
build=$root/build/x86_64
[ -f "$build/setup.exe" ] || { echo "footprint.sh: build first (scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-footprint.XXXXXX")
prefix=$work/prefix
if [ -d "$build/wine/template" ]; then
  cp -a "$build/wine/template" "$prefix"
else
  "$root/tests/e2e/make_prefix.sh" "$prefix" >/dev/null
fi
export WINEPREFIX=$prefix WINEDEBUG=-all HOME=$prefix/.home TZ=Europe/Paris
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
wine64=/usr/lib/wine/wine64
driver=$build/tests/e2e/driver/ui_driver.exe
keys=('HKCU\Software\Corvelle Word Processor\Install'
  'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelle Word Processor')

# files SINCE: every file of drive C but the Windows folder's (its temporary folder aside), one
# line each: path, size, SHA-256 (or what stands for bytes that change) and date.
files() {
  local since=$1
  (cd "$prefix/drive_c" && find . \( -path ./windows -a ! -path ./windows/temp \) -prune -o -type f -printf '%P\t%s\t%T@\n' |
    LC_ALL=C sort) | while IFS=$'\t' read -r path size date; do
    local file=$prefix/drive_c/$path sum when
    case $path in
      */install_stamp | */cwp_common.dat) sum="(a time stamp)" ;;
      setup.log | uninstall.log) sum="(shown below)" ;;
      # A shortcut's bytes hold the dates of its target and of the folders on the way: what it
      # says (target, working folder, description) is compared instead.
      *.lnk) sum="-> $("$wine64" "$driver" read-shortcut "C:\\${path//\//\\}" 2>/dev/null | tr -d '\r' | paste -sd '|')" ;;
      */Update.log) sum=$(sed 's/^\*[0-9A-F]\{16\}\r$/*(stamp)/' "$file" | sha256sum | cut -c1-16) ;;
      *) sum=$(sha256sum "$file" | cut -c1-16) ;;
    esac
    when=$(date -u -d "@${date%.*}" '+%Y-%m-%d %H:%M:%S')
    [ "${date%.*}" -ge "$since" ] && when="(written by the runs)"
    printf '%s\t%s\t%s\t%s\n' "$(sed -E 's/Corvelle-uninstall-[0-9]+-/Corvelle-uninstall-PID-/' <<<"$path")" \
      "$size" "$sum" "$when"
  done
}

# registry: the values of the two keys, or "(none)".
registry() {
  local key file=$work/key.reg
  for key in "${keys[@]}"; do
    echo "[$key]"
    if "$wine64" reg export "$key" "Z:${file//\//\\}" /y >/dev/null 2>&1; then
      iconv -f UTF-16LE -t UTF-8 "$file" | sed -e 's/\r$//' | grep '^"' | sed -E 's/^("InstallDate"=).*/\1(today)/'
    else
      echo "(none)"
    fi
  done
}

# diagnostic LOG: the log without the times that begin its lines.
diagnostic() {
  local file=$prefix/drive_c/$1
  [ -f "$file" ] || { echo "(no log)"; return; }
  sed -E -e 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ //' -e 's/Corvelle-uninstall-[0-9]+-/Corvelle-uninstall-PID-/g' \
    -e 's/(process|pid) [0-9]+/\1 PID/g' "$file"
}

# changes: the lines of `files` that the runs added or changed against the fresh prefix, then
# "gone: PATH" for each file of the prefix they removed.
changes() {
  files "$start" >"$work/now"
  LC_ALL=C comm -13 "$work/fresh" "$work/now"
  LC_ALL=C comm -23 <(cut -f1 "$work/fresh") <(cut -f1 "$work/now") | sed 's/^/gone: /'
}

{
  # File dates have whole seconds: a file written in the second the runs begin counts as theirs.
  start=$(($(date +%s) - 1))
  files "$start" >"$work/fresh"
  set +e
  timeout --kill-after=10 300 "$wine64" "$build/setup.exe" /S '/LOG=C:\setup.log' "$@"
  status=$?
  set -e
  wineserver -w || true
  echo "== setup.exe /S $*: exit code $status"
  echo "== files"
  changes
  echo "== registry"
  registry
  echo "== diagnostic log of the setup"
  diagnostic setup.log

  dest=$(registry | sed -n 's/^"InstallLocation"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
  [ -n "$dest" ] || dest='C:\Program Files\Corvelle'
  set +e
  program=${dest#[Cc]:\\}
  timeout --kill-after=10 120 "$wine64" "$prefix/drive_c/${program//\\//}/cwp.exe" -ui /S '/LOG=C:\uninstall.log'
  status=$?
  set -e
  wineserver -w || true
  echo "== cwp.exe -ui /S: exit code $status"
  echo "== files"
  changes
  echo "== registry"
  registry
  echo "== diagnostic log of the uninstaller"
  diagnostic uninstall.log
} >"$out"
echo "footprint.sh: written to $out"
