#!/usr/bin/env bash
# Builds the release: installs what is missing, builds setup.exe for both widths from scratch
# (Release, no tests) and prints the SHA-256 sum of each, in the format of sha256sum.
#
#   scripts/release.sh          into build/release/i686 and build/release/x86_64
#   scripts/release.sh FOLDER   into FOLDER/i686 and FOLDER/x86_64
#
# The build's messages go to the error output, so the standard output holds only the sums,
# with paths relative to the release folder: `scripts/release.sh >SHA256SUMS`, then
# `cd build/release && sha256sum -c ../../SHA256SUMS` checks them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-$root/build/release}
"$root/scripts/install-deps.sh" >&2
# CMake would take compilers and flags found in the environment, for the host tools' build
# too; the release is made with the system's compilers and the project's flags alone.
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS
mkdir -p "$release"
release=$(cd "$release" && pwd)

for arch in i686 x86_64; do
  # A fresh folder each time: nothing of an earlier build is reused.
  rm -rf "${release:?}/$arch"
  cmake -S "$root" -B "$release/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCORVELLE_BUILD_TESTS=OFF >&2
  cmake --build "$release/$arch" --target setup -j "$(nproc)" >&2
done
cd "$release"
sha256sum i686/setup.exe x86_64/setup.exe
