#!/usr/bin/env bash
# The payload packer refuses what the container cannot hold, with a message that says why, and
# writes no payload then.
set -euo pipefail
: "${PACK_PAYLOAD:?PACK_PAYLOAD must name the packer}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_refusal() {  # expect_refusal LABEL TEXT-IN-MESSAGE MANIFEST-LINE
  printf '# test\n%s\n' "$3" >"$work/manifest"
  rm -f "$work/out.bin"
  if "$PACK_PAYLOAD" "$work/manifest" "$work" "$work/out.bin" 2>"$work/err"; then
    echo "FAIL: $1: the packer accepted it" >&2
    exit 1
  fi
  grep -q -- "$2" "$work/err" || { echo "FAIL: $1: message was: $(cat "$work/err")" >&2; exit 1; }
  [ ! -e "$work/out.bin" ] || { echo "FAIL: $1: a payload was written" >&2; exit 1; }
  echo "ok: $1: $(cat "$work/err")"
}

printf 'x' >"$work/small.txt"
truncate -s 2147483648 "$work/huge.bin"   # 2 GiB, sparse: takes no room on the disk
long=$(printf 'n%.0s' $(seq 256))

expect_refusal "file over 2 GiB" "at most 2 GiB" "huge.bin	huge.bin	2025-11-28 10:12:00"
expect_refusal "name over 255 bytes" "at most 255" "$long	small.txt	2025-11-28 10:12:00"
expect_refusal "odd second" "odd number of seconds" "small.txt	small.txt	2025-11-28 10:12:01"
expect_refusal "missing source" "cannot read" "gone.txt	gone.txt	2025-11-28 10:12:00"
expect_refusal "name leaving its folder" "the part \"..\"" 'Modèles de document\..\..\x.rtf	small.txt	2025-11-28 10:12:00'

# A 255-byte name is the longest that fits.
printf '# test\n%s\tsmall.txt\t2025-11-28 10:12:00\n' "${long:1}" >"$work/manifest"
"$PACK_PAYLOAD" "$work/manifest" "$work" "$work/out.bin" >/dev/null
[ "$(head -c 2 "$work/out.bin" | od -An -tx1 | tr -d ' ')" = 78da ] || { echo "FAIL: header" >&2; exit 1; }
echo "ok: a 255-byte name is packed"
