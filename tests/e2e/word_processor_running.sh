#!/usr/bin/env bash
# While the word processor runs, a silent installation ends at once with exit code 1 and writes
# nothing: no file, no settings, no uninstall entry.
source "$(dirname "$0")/lib.sh"

new_prefix running
prefix=$PREFIX
# The word processor marks its window with the property that the setup looks for.
start_setup "$prefix" 240 "$CWP_EXE"
word_processor=$SETUP_PID
ui_driver "$prefix" wait-window --title "$PRODUCT_NAME" --timeout 60 >/dev/null ||
  fail "the word processor's window did not appear"
# Taken once the word processor is up, so that only the setup's writes can differ.
before=$(file_listing "$prefix")

run_setup "$prefix" 60 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 1 ] || fail "exit code $RUN_STATUS, expected 1"
after=$(file_listing "$prefix")
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "the setup wrote into the prefix"
fi
check_no_registry "$prefix"
kill -0 "$word_processor" 2>/dev/null || fail "the word processor did not keep running"

# The word processor has done its part: end it with the prefix's server.
WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
wait "$word_processor" 2>/dev/null || true
echo "PASS [$TEST_NAME]: exit code 1 beside a running word processor, nothing written"
