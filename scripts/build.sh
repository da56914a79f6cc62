#!/usr/bin/env bash
# Builds the setup for both Windows widths: build/i686/setup.exe (the one that ships) and
# build/x86_64/setup.exe with its unit tests (the one the tests run under Wine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
for arch in x86_64 i686; do
  tests=OFF
  [ "$arch" = x86_64 ] && tests=ON
  cmake -S "$root" -B "$root/build/$arch" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" -DCORVELLE_BUILD_TESTS=$tests >/dev/null
  cmake --build "$root/build/$arch" -j "$jobs"
done
echo "built: build/i686/setup.exe (shipped), build/x86_64/setup.exe (tests)"
