#!/usr/bin/env bash
# A setup whose payload is damaged or cut short installs nothing and ends with exit code 2.
source "$(dirname "$0")/lib.sh"
: "${PATCH_PAYLOAD:?PATCH_PAYLOAD must name the patch_payload helper}"

for mode in damage truncate; do
  new_prefix "$mode"
  prefix=$PREFIX
  copy=$TEST_DIR/setup-$mode.exe
  "$PATCH_PAYLOAD" "$mode" "$SETUP_EXE" "$copy" >/dev/null
  before=$(file_listing "$prefix")
  run_setup "$prefix" 60 "$copy" /S /D'C:\Corvelle'
  [ "$RUN_STATUS" -eq 2 ] || fail "$mode: exit code $RUN_STATUS, expected 2"
  after=$(file_listing "$prefix")
  if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "$mode: the setup wrote into the prefix"
  fi
  echo "PASS [$TEST_NAME]: $mode: exit code 2, nothing written"
done
