#!/usr/bin/env bash
# Runs every test: installs what is missing, builds both widths, makes the template Wine prefix,
# then runs the unit tests (under Wine) and the end-to-end tests with ctest.
#
#   scripts/test.sh                 every test
#   scripts/test.sh -R e2e.silent   only the tests whose name matches (any ctest option works)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

build=$root/build/x86_64
export TEMPLATE_PREFIX=$build/wine/template
"$root/tests/e2e/make_prefix.sh" "$TEMPLATE_PREFIX" >/dev/null

# The unit tests share one copy of the template; each test works in a folder of its own.
export WINEPREFIX=$build/wine/unit WINEDEBUG=-all HOME=$build/wine/unit/.home
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$WINEPREFIX"
cp -a "$TEMPLATE_PREFIX" "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# One Wine session for the whole run: a program that waits in the background keeps the prefix's
# server, desktop and services up, started with no output to hold. Otherwise the server ends
# itself whenever no test runs, and can drop the next test's connection while it goes.
/usr/lib/wine/wine64 "$build/tests/e2e/driver/ui_driver.exe" wait-window --title "Corvelle: the tests keep Wine running" \
  --timeout 7200 >/dev/null 2>&1 &

cd "$build"
# A test that fails is run once more before it counts as failed: under load, Wine now and then
# fails to start a program at all (the test ends at once, without output). A test that fails
# on its own account fails both times; the second run is shown in the output.
ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
