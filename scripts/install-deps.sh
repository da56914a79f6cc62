#!/usr/bin/env bash
# Installs, with Debian's packages, whatever the build and the tests need and the machine lacks.
set -euo pipefail
# inotify-tools: the end-to-end test whose watcher plants DLLs in the uninstaller's new folders.
# clang-format: the check of the C++ files' one format (scripts/check-format.sh).
# clang, libclang-rt-dev: the fuzz targets (libFuzzer and the sanitizers' run-time libraries).
# passwd, util-linux: the end-to-end test that runs Wine as an ordinary user (useradd, runuser).
packages=(cmake ninja-build g++ zlib1g-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          libz-mingw-w64-dev googletest wine wine64 libwine xvfb osslsigncode openssl inotify-tools
          clang-format clang libclang-rt-dev passwd util-linux)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run as root to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q "${missing[@]}"
