#!/usr/bin/env bash
# Builds the release: installs what is missing, builds setup.exe for both widths from scratch
# (Release, no tests) and prints the SHA-256 sum of each, in the format of sha256sum. Given a
# code-signing certificate, it also signs both with Authenticode.
#
#   scripts/release.sh          into build/release/i686 and build/release/x86_64
#   scripts/release.sh FOLDER   into FOLDER/i686 and FOLDER/x86_64
#
# The build's messages go to the error output, so the standard output holds only the sums,
# with paths relative to the release folder: `scripts/release.sh >SHA256SUMS`, then
# `cd build/release && sha256sum -c ../../SHA256SUMS` checks them.
#
# Signing, when CORVELLE_SIGN_PKCS12 names a PKCS#12 file (certificate and private key):
#   CORVELLE_SIGN_PASSWORD       its password, or
#   CORVELLE_SIGN_PASSWORD_FILE  a file holding it (an empty file for a file without one);
#                                the password never appears on a command line
#   CORVELLE_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamping server, so the signature
#                                stays valid after the certificate expires (needs the network)
# The unsigned builds stay where they are, the reproducible ones; the signed copies go to
# FOLDER/signed/i686/setup.exe and FOLDER/signed/x86_64/setup.exe, and the sums of all four
# are printed. Each signed copy is checked before it is kept: without its signature it must
# be the unsigned build byte for byte. The error output ends with the commands anyone can run
# to check a published signed setup.exe against their own build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-$root/build/release}
"$root/scripts/install-deps.sh" >&2
# A certificate that cannot be read is found before the build, not after it.
if [ -n "${CORVELLE_SIGN_PKCS12:-}" ] && ! { [ -f "$CORVELLE_SIGN_PKCS12" ] && [ -r "$CORVELLE_SIGN_PKCS12" ]; }; then
  echo "release: cannot read the PKCS#12 file $CORVELLE_SIGN_PKCS12 (CORVELLE_SIGN_PKCS12)" >&2
  exit 1
fi
# CMake would take compilers and flags found in the environment, for the host tools' build
# too; the release is made with the system's compilers and the project's flags alone.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS
mkdir -p "$release"
release=$(cd "$release" && pwd)
# Signed copies of an earlier release would no longer be these builds.
rm -rf "${release:?}/signed"

for arch in i686 x86_64; do
  # A fresh folder each time: nothing of an earlier build is reused.
  rm -rf "${release:?}/$arch"
  cmake -S "$root" -B "$release/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCORVELLE_BUILD_TESTS=OFF >&2
  cmake --build "$release/$arch" --target setup -j "$(nproc)" >&2
done
signed=()
if [ -n "${CORVELLE_SIGN_PKCS12:-}" ]; then
  "$root/scripts/sign-release.sh" "$release"
  signed=(signed/i686/setup.exe signed/x86_64/setup.exe)
fi
cd "$release"
sha256sum i686/setup.exe x86_64/setup.exe "${signed[@]}"
[ ${#signed[@]} -gt 0 ] || exit 0
cat >&2 <<CHECK

The signed files are the reproducible builds with a signature added. To check a published
signed setup.exe against your own build of the same sources (scripts/release.sh):
  scripts/check-signed.sh SIGNED-setup.exe build/release/i686/setup.exe
or by hand, with osslsigncode:
  osslsigncode remove-signature -in SIGNED-setup.exe -out setup-unsigned.exe
  cmp setup-unsigned.exe build/release/i686/setup.exe && echo "the same bytes"
Unsigned sums: i686 $(sha256sum <i686/setup.exe | cut -c1-64), x86_64 $(sha256sum <x86_64/setup.exe | cut -c1-64)
CHECK
