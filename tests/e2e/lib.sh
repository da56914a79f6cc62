# Shared steps of the end-to-end tests: a fresh prefix per test, running the setup with a time
# limit, and checks on what it left behind. Sourced by each test script.
set -euo pipefail

: "${TEMPLATE_PREFIX:?TEMPLATE_PREFIX must name the template prefix (tests/e2e/make_prefix.sh)}"
: "${SETUP_EXE:?SETUP_EXE must name the x86_64 setup.exe}"
: "${E2E_WORK:=${TMPDIR:-/tmp}/corvelle-e2e}"
WINE64=/usr/lib/wine/wine64
TEST_NAME=$(basename "$0" .sh)
TEST_DIR=$E2E_WORK/$TEST_NAME
PREFIXES=()

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

fail() {
  echo "FAIL [$TEST_NAME]: $*" >&2
  exit 1
}

# Ends the wineservers of the test's prefixes; a passed test also removes its prefixes, a failed
# one keeps them for a look.
end_test() {
  local status=$? prefix
  for prefix in "${PREFIXES[@]}"; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  done
  if [ "$status" -eq 0 ]; then
    for prefix in "${PREFIXES[@]}"; do rm -rf "$prefix"; done
  else
    echo "kept for a look: ${PREFIXES[*]}" >&2
  fi
}
trap end_test EXIT

# new_prefix NAME: a fresh copy of the template prefix in PREFIX (not in a subshell, so the
# prefix is known to the clean-up). Wine's own program files, which no test writes, are shared
# with the template through hard links; everything else is copied.
new_prefix() {
  PREFIX=$TEST_DIR/$1
  rm -rf "$PREFIX"
  mkdir -p "$PREFIX"
  (cd "$TEMPLATE_PREFIX" && find . -mindepth 1 -maxdepth 1 ! -name drive_c -exec cp -a {} "$PREFIX/" \;)
  mkdir -p "$PREFIX/drive_c"
  (cd "$TEMPLATE_PREFIX/drive_c" && find . -mindepth 1 -maxdepth 1 ! -name windows -exec cp -a {} "$PREFIX/drive_c/" \;)
  mkdir -p "$PREFIX/drive_c/windows"
  (cd "$TEMPLATE_PREFIX/drive_c/windows" && for entry in * .[!.]*; do
    [ -e "$entry" ] || continue
    case $entry in
      system32|syswow64|winsxs) cp -al "$entry" "$PREFIX/drive_c/windows/" ;;
      *) cp -a "$entry" "$PREFIX/drive_c/windows/" ;;
    esac
  done)
  PREFIXES+=("$PREFIX")
}

# run_setup PREFIX SECONDS PROGRAM [ARGS...]: runs the program under Wine in that prefix with a
# time limit and sets RUN_STATUS to its exit code. A run that outlives its limit fails the test:
# a setup must never hang, and a message box under the null driver would wait for ever.
run_setup() {
  local prefix=$1 seconds=$2
  shift 2
  set +e
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 "$seconds" "$WINE64" "$@"
  RUN_STATUS=$?
  set -e
  if [ "$RUN_STATUS" -eq 124 ] || [ "$RUN_STATUS" -eq 137 ]; then
    fail "$(basename "$1") did not end within $seconds seconds"
  fi
}

# start_setup PREFIX SECONDS PROGRAM [ARGS...]: starts the program under Wine in that prefix in
# the background, with the same time limit as run_setup, so that the test can drive its windows
# meanwhile. SETUP_PID names the run; setup_running tells whether it goes on, and wait_setup
# collects it.
start_setup() {
  local prefix=$1 seconds=$2
  shift 2
  SETUP_NAME=$(basename "$1")
  SETUP_SECONDS=$seconds
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 "$seconds" "$WINE64" "$@" &
  SETUP_PID=$!
}

setup_running() {
  kill -0 "$SETUP_PID" 2>/dev/null
}

# wait_setup: waits for the run start_setup began and sets RUN_STATUS to its exit code. A run
# that outlived its limit fails the test, as with run_setup.
wait_setup() {
  set +e
  wait "$SETUP_PID"
  RUN_STATUS=$?
  set -e
  if [ "$RUN_STATUS" -eq 124 ] || [ "$RUN_STATUS" -eq 137 ]; then
    fail "$SETUP_NAME did not end within $SETUP_SECONDS seconds"
  fi
}

# ui_driver PREFIX COMMAND [OPTIONS...]: runs the UI driver (tests/e2e/driver/driver.cpp, named
# by UI_DRIVER) in that prefix, beside the setup, and returns its exit code; its own time
# limits bound it, the outer one only catches a driver that hangs.
ui_driver() {
  : "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"
  local prefix=$1
  shift
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 300 "$WINE64" "$UI_DRIVER" "$@"
}

# file_listing PREFIX: every file and folder of the prefix's drive C, without Wine's own
# registry and system folders, one path per line with its size.
file_listing() {
  (cd "$1/drive_c" && find . -path ./windows -prune -o -printf '%y %s %p\n' | sort)
}
