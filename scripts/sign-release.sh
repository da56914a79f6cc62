#!/usr/bin/env bash
# Signs a release with Authenticode (SHA-256): FOLDER/i686/setup.exe and FOLDER/x86_64/setup.exe
# are copied, signed, to FOLDER/signed/i686/setup.exe and FOLDER/signed/x86_64/setup.exe. The
# unsigned files, the reproducible builds, are left as they are. scripts/release.sh calls it when
# given a certificate; it also signs a release built on another machine.
#
#   scripts/sign-release.sh FOLDER
#
#   CORVELLE_SIGN_PKCS12         the PKCS#12 file: the code-signing certificate, its chain and
#                                its private key
#   CORVELLE_SIGN_PASSWORD       its password, or
#   CORVELLE_SIGN_PASSWORD_FILE  a file holding it (a final line break is not part of it);
#                                neither: a PKCS#12 file without a password
#   CORVELLE_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamping server
#
# The password is handed to osslsigncode through a pipe, never as an argument, where every user
# of the machine could read it. Each signed file is checked before it is kept: with its
# signature removed it must be the unsigned file byte for byte; otherwise nothing is kept and
# the command fails, leaving no signed file.
set -euo pipefail
release=$(cd "${1:?usage: sign-release.sh FOLDER}" && pwd)
fail() {
  echo "sign-release: $*" >&2
  exit 1
}
pkcs12=${CORVELLE_SIGN_PKCS12:?sign-release: CORVELLE_SIGN_PKCS12 must name the PKCS#12 file}
[ -f "$pkcs12" ] && [ -r "$pkcs12" ] || fail "cannot read the PKCS#12 file $pkcs12"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (Debian: apt-get install osslsigncode)"
if [ -n "${CORVELLE_SIGN_PASSWORD_FILE:-}" ]; then
  [ -f "$CORVELLE_SIGN_PASSWORD_FILE" ] && [ -r "$CORVELLE_SIGN_PASSWORD_FILE" ] ||
    fail "cannot read the password file $CORVELLE_SIGN_PASSWORD_FILE"
fi

# password: the certificate's password on the standard output, nothing when it has none.
password() {
  if [ -n "${CORVELLE_SIGN_PASSWORD_FILE:-}" ]; then
    cat -- "$CORVELLE_SIGN_PASSWORD_FILE"
  else
    printf '%s' "${CORVELLE_SIGN_PASSWORD:-}"  # printf is built in: no process shows it
  fi
}
has_password() { [ -n "${CORVELLE_SIGN_PASSWORD_FILE:-}" ] || [ -n "${CORVELLE_SIGN_PASSWORD:-}" ]; }

# sign IN OUT: OUT is IN signed with the certificate, the password read from a pipe.
sign() {
  local options=(-pkcs12 "$pkcs12" -h sha256 -n "Traitement de texte Corvelle")
  [ -n "${CORVELLE_SIGN_TIMESTAMP_URL:-}" ] && options+=(-ts "$CORVELLE_SIGN_TIMESTAMP_URL")
  options+=(-in "$1" -out "$2")
  if has_password; then
    osslsigncode sign -readpass <(password) "${options[@]}"
  else
    osslsigncode sign "${options[@]}"
  fi
}

# Signed copies of earlier builds go first: a signing that fails leaves none.
rm -rf "$release/signed"
work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-sign.XXXXXX")
trap 'rm -rf "$work"' EXIT
for arch in i686 x86_64; do
  unsigned=$release/$arch/setup.exe
  [ -f "$unsigned" ] || fail "$unsigned is missing: build the release first"
  # Standard input from nowhere: a PKCS#12 file that needs a password it was not given fails
  # instead of waiting for one to be typed.
  if ! sign "$unsigned" "$work/$arch-signed.exe" </dev/null >"$work/$arch-sign.log" 2>&1; then
    cat "$work/$arch-sign.log" >&2
    fail "osslsigncode could not sign $arch/setup.exe"
  fi
  # The proof that the signed file is the reproducible build: nothing but the signature added.
  osslsigncode remove-signature -in "$work/$arch-signed.exe" -out "$work/$arch-check.exe" >/dev/null 2>&1 ||
    fail "osslsigncode could not read back the signed $arch/setup.exe"
  cmp -s "$work/$arch-check.exe" "$unsigned" ||
    fail "the signed $arch/setup.exe without its signature is not the unsigned build"
  echo "signed $arch/setup.exe" >&2
done
# Both or neither: the signed copies are kept only once both are made and checked.
for arch in i686 x86_64; do
  mkdir -p "$release/signed/$arch"
  mv "$work/$arch-signed.exe" "$release/signed/$arch/setup.exe"
done
