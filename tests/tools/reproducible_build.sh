#!/usr/bin/env bash
# Two release builds of the same sources, made in two different folders, give byte-identical
# setup.exe for both widths and the same cwp.exe: nothing of the build folder, the clock, the
# time zone, the file dates or the umask gets into the programs.
#
#   reproducible_build.sh SOURCE_DIR
#
# Without a certificate, the release holds two unsigned programs and prints their two sums.
# Each build is a fresh scripts/release.sh run on a copy of the working tree (tracked files and
# untracked files that git does not ignore, so work not yet committed is checked too). The
# first copy keeps the files' dates and builds inside its tree; the second one is made at
# another path with every file dated now, builds outside its tree, in another time zone and
# umask, with SOURCE_DATE_EPOCH set, so a __DATE__ or __TIME__ would differ whatever the day,
# and with compiler flags in the environment, which the release command must not take.
# On failure the work folder is kept and named.
set -euo pipefail
root=$(cd "${1:?usage: reproducible_build.sh SOURCE_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-reproducible.XXXXXX")
keep=0
trap '[ "$keep" = 1 ] && echo "work folder kept: $work" >&2 || rm -rf "$work"' EXIT

# copy_tree DEST [TAR_OPTION...]: the working tree of the sources into DEST, without build/.
copy_tree() {
  local dest=$1
  shift
  mkdir -p "$dest"
  if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Files deleted but not yet committed are still listed; only existing ones are copied.
    git -C "$root" ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do
        [ -e "$root/$file" ] && printf '%s\0' "$file"
      done | tar -C "$root" --null -T - -cf - | tar -C "$dest" "$@" -xf -
  else
    tar -C "$root" --exclude=./build -cf - . | tar -C "$dest" "$@" -xf -
  fi
}

first=$work/a/corvelle
second=$work/second-folder/sources-of-the-setup
copy_tree "$first"
copy_tree "$second" --touch

# build NAME COMMAND...: runs one release build, its messages kept in a log, and says how long
# it took.
build() {
  local name=$1 start=$SECONDS
  shift
  if ! "$@" >"$work/$name.sums" 2>"$work/$name.log"; then
    keep=1
    tail -n 30 "$work/$name.log" >&2
    echo "FAIL: the $name build failed (log: $work/$name.log)" >&2
    exit 1
  fi
  echo "$name build: $((SECONDS - start)) s"
}
build first env -u SOURCE_DATE_EPOCH -u CORVELLE_SIGN_PKCS12 TZ=UTC LC_ALL=C bash -c 'umask 022 && exec "$0" "$@"' \
  "$first/scripts/release.sh"
build second env -u CORVELLE_SIGN_PKCS12 SOURCE_DATE_EPOCH=0 TZ=UTC-14 LC_ALL=C.UTF-8 CXXFLAGS=-O0 LDFLAGS=-g bash -c 'umask 077 && exec "$0" "$@"' \
  "$second/scripts/release.sh" "$work/second-folder/out"

# explain_difference A B: what differs, to find the cause: the first differing bytes, the
# header fields that differ, the intermediate files that differ, and any build folder written
# into the program.
explain_difference() (
  # Only a report: a listing cut short by head is no failure.
  set +e +o pipefail
  a=$1
  b=$2
  echo "  $(cmp -l "$a" "$b" | wc -l) bytes differ; sizes $(stat -c %s "$a") and $(stat -c %s "$b"); first ones (offset, octal bytes):"
  cmp -l "$a" "$b" | head -n 8 | sed 's/^/    /'
  diff <(cd "$(dirname "$a")" && x86_64-w64-mingw32-objdump -x "$(basename "$a")" 2>&1) \
       <(cd "$(dirname "$b")" && x86_64-w64-mingw32-objdump -x "$(basename "$b")" 2>&1) |
    grep '^[<>]' | head -n 12 | sed 's/^/    headers: /' || true
  if [ "${a##*/}" = setup.exe ]; then
    for file in payload.bin logo.png setup.ico wordproc/cwp.exe; do
      cmp -s "${a%/*}/$file" "${b%/*}/$file" || echo "    its part $file differs too"
    done
  fi
  for folder in "$first" "$second"; do
    # Paths may be stored as 8-bit or as UTF-16 text.
    if cat <(strings -a "$a" "$b") <(strings -a -e l "$a" "$b") | grep -q -F "$folder"; then
      echo "    the build folder $folder is written into the program"
    fi
  done
)

status=0
for arch in i686 x86_64; do
  for program in setup.exe wordproc/cwp.exe; do
    a=$first/build/release/$arch/$program
    b=$work/second-folder/out/$arch/$program
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
      echo "FAIL: $arch/$program was not built" >&2
      status=1
    elif cmp -s "$a" "$b"; then
      echo "ok: $arch/$program is the same in both builds ($(sha256sum <"$a" | cut -c1-16)...)"
    else
      echo "FAIL: $arch/$program differs between the two builds" >&2
      explain_difference "$a" "$b" >&2
      status=1
    fi
  done
done
# Without a certificate the release is what it always was: two unsigned programs, their two
# sums, no signed copies.
for out in "$first/build/release" "$work/second-folder/out"; do
  for arch in i686 x86_64; do
    if osslsigncode extract-signature -in "$out/$arch/setup.exe" -out "$work/signature.der" >/dev/null 2>&1; then
      echo "FAIL: $out/$arch/setup.exe carries a signature though no certificate was given" >&2
      status=1
    fi
  done
  if [ -e "$out/signed" ]; then
    echo "FAIL: $out/signed was made though no certificate was given" >&2
    status=1
  fi
done
if [ "$(sed -E 's/^[0-9a-f]{64}  //' "$work/first.sums" | tr '\n' ' ')" != "i686/setup.exe x86_64/setup.exe " ]; then
  echo "FAIL: the release printed other lines than the two sums:" >&2
  cat "$work/first.sums" >&2
  status=1
fi
# The sums the release command printed agree with each other too.
if ! cmp -s "$work/first.sums" "$work/second.sums"; then
  echo "FAIL: the two release runs printed different sums:" >&2
  paste "$work/first.sums" "$work/second.sums" >&2
  status=1
fi
[ "$status" = 0 ] || keep=1
exit $status
