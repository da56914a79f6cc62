#!/usr/bin/env bash
# The release signed with a throw-away certificate made here: both widths are signed and
# accepted against that certificate; without its signature each signed file is the unsigned
# build byte for byte; a signed file altered afterwards fails; the signed x86_64 setup installs
# exactly what the unsigned one does. Then the signing step alone: the password from a file,
# a wrong password and a missing one.
#
#   signed_release.sh SOURCE_DIR
#
# Needs the environment of the end-to-end tests (TEMPLATE_PREFIX, SETUP_EXE). One release
# build of both widths, from scratch: a few minutes.
set -euo pipefail
root=$(cd "${1:?usage: signed_release.sh SOURCE_DIR}" && pwd)
source "$root/tests/e2e/lib.sh"

work=$TEST_DIR/work
release=$work/release
rm -rf "$work"
mkdir -p "$work"

# 1. A code-signing certificate of its own, and its PKCS#12 file with a password.
password='un mot de passe jetable'
printf '%s\n' "$password" >"$work/password"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" -days 2 \
  -subj "/CN=Corvelle test signing" -addext "extendedKeyUsage=codeSigning" \
  -addext "keyUsage=digitalSignature" >"$work/openssl.log" 2>&1 || fail "openssl could not make a certificate"
openssl pkcs12 -export -in "$work/certificate.pem" -inkey "$work/key.pem" -out "$work/signing.p12" \
  -passout "file:$work/password" 2>>"$work/openssl.log" || fail "openssl could not make the PKCS#12 file"

# 2. The release command, given the certificate and its password through the environment.
start=$SECONDS
if ! CORVELLE_SIGN_PKCS12=$work/signing.p12 CORVELLE_SIGN_PASSWORD=$password \
    "$root/scripts/release.sh" "$release" >"$work/sums" 2>"$work/release.log"; then
  tail -n 30 "$work/release.log" >&2
  fail "the signed release failed"
fi
echo "signed release built in $((SECONDS - start)) s"

# It prints the sums of the two unsigned builds and of the two signed files, all of them right.
listed=$(sed -E 's/^[0-9a-f]{64}  //' "$work/sums")
check_lines "the files whose sums are printed" "$listed" \
  "$(printf '%s\n' i686/setup.exe x86_64/setup.exe signed/i686/setup.exe signed/x86_64/setup.exe)"
(cd "$release" && sha256sum --quiet -c "$work/sums") || fail "the printed sums do not match the files"
# And how to check a signed file against one's own build, with the unsigned sums.
grep -q 'scripts/check-signed.sh' "$work/release.log" || fail "the release does not say how to check a signed file"
grep -q "$(sha256sum <"$release/i686/setup.exe" | cut -c1-64)" "$work/release.log" ||
  fail "the release does not name the sum of the unsigned i686 build beside the check"

# verify FILE: osslsigncode accepts the signature of FILE against the throw-away certificate.
verify() { osslsigncode verify -in "$1" -CAfile "$work/certificate.pem" >"$work/verify.log" 2>&1; }

for arch in i686 x86_64; do
  unsigned=$release/$arch/setup.exe
  signed=$release/signed/$arch/setup.exe
  verify "$signed" || { cat "$work/verify.log" >&2; fail "the signed $arch setup.exe is not accepted"; }
  ! verify "$unsigned" || fail "the unsigned $arch setup.exe passes for signed"
  [ "$(stat -c %s "$signed")" -gt "$(stat -c %s "$unsigned")" ] || fail "the signed $arch setup.exe is no larger"
  # Without its signature, the signed file is the reproducible build.
  osslsigncode remove-signature -in "$signed" -out "$work/$arch-removed.exe" >/dev/null 2>&1 ||
    fail "no signature to remove from the signed $arch setup.exe"
  cmp -s "$work/$arch-removed.exe" "$unsigned" || fail "the signed $arch setup.exe without its signature differs"
  "$root/scripts/check-signed.sh" "$signed" "$unsigned" >"$work/check.log" ||
    fail "check-signed.sh refuses the signed $arch setup.exe: $(cat "$work/check.log")"
done
echo "ok: both widths signed, accepted, and the unsigned builds without their signatures"

# 3. A signed file altered afterwards: one byte of the program's code, one of its resources
#    (the payload among them), one of the signature itself. Each fails the check of the
#    signature, and the first two also the comparison with the build.
signed=$release/signed/x86_64/setup.exe
size=$(stat -c %s "$signed")
# section_middle NAME: the file offset of the middle of the program's section NAME.
section_middle() {
  local index name length address load offset rest
  x86_64-w64-mingw32-objdump -h "$signed" | while read -r index name length address load offset rest; do
    if [ "$name" = "$1" ]; then echo $((0x$offset + 0x$length / 2)); fi
  done
}
code=$(section_middle .text)
resources=$(section_middle .rsrc)
[ -n "$code" ] && [ -n "$resources" ] || fail "no .text or .rsrc section found in the signed setup.exe"
for offset in "$code" "$resources" $((size - 64)); do
  cp "$signed" "$work/altered.exe"
  byte=$(od -An -tu1 -j "$offset" -N1 "$work/altered.exe" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
    dd of="$work/altered.exe" bs=1 seek="$offset" conv=notrunc status=none
  cmp -s "$work/altered.exe" "$signed" && fail "byte $offset was not altered"
  ! verify "$work/altered.exe" || fail "a signed setup.exe altered at byte $offset passes the check"
  if [ "$offset" -lt $((size - 64)) ] &&
      "$root/scripts/check-signed.sh" "$work/altered.exe" "$release/x86_64/setup.exe" >/dev/null 2>&1; then
    fail "check-signed.sh takes a signed setup.exe altered at byte $offset for the build"
  fi
done
echo "ok: altered signed files are refused"

# 4. The signed x86_64 setup installs what the unsigned one does.
# installed PREFIX: everything a silent installation left that does not depend on the moment:
# the files and folders with their sizes, the contents of each file but the time stamps (the
# stamp files, Update.log whose first line is the stamp, the shortcuts that record the times of
# the program they point to) and the values of both registry keys.
installed() {
  file_listing "$1"
  (cd "$1/drive_c" && find . -path ./windows -prune -o -type f ! -name install_stamp ! -name cwp_common.dat \
    ! -name Update.log ! -name '*.lnk' -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
  registry_values "$1" "$SETTINGS_KEY"
  registry_values "$1" "$UNINSTALL_KEY"
}
for kind in unsigned signed; do
  [ "$kind" = signed ] && program=$release/signed/x86_64/setup.exe || program=$release/x86_64/setup.exe
  new_prefix "$kind"
  before=$(file_listing "$PREFIX")
  run_setup "$PREFIX" 120 "$program" /S
  [ "$RUN_STATUS" -eq 0 ] || fail "the $kind setup.exe /S ended with $RUN_STATUS"
  [ "$(file_listing "$PREFIX")" != "$before" ] || fail "the $kind setup.exe installed nothing"
  installed "$PREFIX" >"$work/installed-$kind"
done
check_lines "what the signed setup installed, against the unsigned one" \
  "$(cat "$work/installed-signed")" "$(cat "$work/installed-unsigned")"
echo "ok: the signed setup installs exactly what the unsigned one does"

# 5. The signing step alone, on the same release: the password from a file (its final line
#    break not part of it) signs again; a wrong password, or none for a file that needs one,
#    fails at once and leaves no signed file.
sign() { timeout 120 env -u CORVELLE_SIGN_PASSWORD -u CORVELLE_SIGN_PASSWORD_FILE "$@" \
  CORVELLE_SIGN_PKCS12="$work/signing.p12" "$root/scripts/sign-release.sh" "$release" >"$work/sign.log" 2>&1; }
sign CORVELLE_SIGN_PASSWORD_FILE="$work/password" || { cat "$work/sign.log" >&2; fail "signing with a password file failed"; }
verify "$release/signed/i686/setup.exe" && verify "$release/signed/x86_64/setup.exe" ||
  fail "the files signed with the password file are not accepted"
printf 'pas le bon\n' >"$work/wrong-password"
for case_name in "a wrong password" "no password"; do
  if [ "$case_name" = "no password" ]; then
    sign && status=0 || status=$?
  else
    sign CORVELLE_SIGN_PASSWORD_FILE="$work/wrong-password" && status=0 || status=$?
  fi
  [ "$status" -ne 124 ] || case_fail "the signing waited for a password"
  [ "$status" -ne 0 ] || case_fail "the signing succeeded"
  [ ! -e "$release/signed" ] || case_fail "signed files were left after the failure"
done
echo "ok: the password from a file; a wrong or missing one fails and leaves no signed file"
rm -rf "$work"
