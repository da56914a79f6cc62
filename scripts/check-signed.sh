#!/usr/bin/env bash
# Checks that a signed setup.exe is the reproducible build of the sources: with its Authenticode
# signature removed, it must be byte for byte the setup.exe that scripts/release.sh builds here
# (build/release/i686/setup.exe for the 32-bit one that ships).
#
#   scripts/check-signed.sh SIGNED-setup.exe OWN-BUILD-setup.exe
#
# Exit code 0: the same program, nothing but a signature added; 1: not the same, or no
# signature to remove. Who signed it is another question: `osslsigncode verify -in FILE` here,
# or the file's properties on Windows.
set -euo pipefail
signed=${1:?usage: check-signed.sh SIGNED-setup.exe OWN-BUILD-setup.exe}
own=${2:?usage: check-signed.sh SIGNED-setup.exe OWN-BUILD-setup.exe}
for file in "$signed" "$own"; do
  [ -f "$file" ] || { echo "check-signed: no file $file" >&2; exit 1; }
done
command -v osslsigncode >/dev/null || { echo "check-signed: osslsigncode is missing (Debian: apt-get install osslsigncode)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! osslsigncode remove-signature -in "$signed" -out "$work/unsigned.exe" >"$work/log" 2>&1; then
  echo "check-signed: $signed carries no signature that osslsigncode can remove:" >&2
  cat "$work/log" >&2
  exit 1
fi
sum() { sha256sum <"$1" | cut -c1-64; }
if cmp -s "$work/unsigned.exe" "$own"; then
  echo "the same: $signed without its signature is $own (SHA-256 $(sum "$own"))"
else
  echo "NOT the same: $signed without its signature (SHA-256 $(sum "$work/unsigned.exe")) differs from $own (SHA-256 $(sum "$own"))"
  exit 1
fi
