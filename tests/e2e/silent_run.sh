#!/usr/bin/env bash
# A silent run of the setup ends by itself with exit code 0.
source "$(dirname "$0")/lib.sh"

new_prefix silent
prefix=$PREFIX
run_setup "$prefix" 120 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 0 ] || fail "silent run ended with exit code $RUN_STATUS, expected 0"
echo "PASS [$TEST_NAME]: exit code 0"
