#!/usr/bin/env bash
# A portable copy is never placed under the program-files folder: when the chosen folder there
# holds Corvelle.ini (so the portable box ticks itself), a silent run shows no message, ends in
# time with exit code 2 and writes nothing.
source "$(dirname "$0")/lib.sh"

# refused_case NAME FOLDER ARGUMENT...: FOLDER holds Corvelle.ini; the silent run with these
# arguments installs nothing.
refused_case() {
  local name=$1 folder=$2 prefix before after
  shift 2
  new_prefix "$name"
  prefix=$PREFIX
  mkdir -p "$(linux_path "$prefix" "$folder")"
  printf '[Affichage]\r\nZoom=120\r\n' >"$(linux_path "$prefix" "$folder\\Corvelle.ini")"
  before=$(file_listing "$prefix")
  # A message box would wait for ever under the null driver: the time limit catches it.
  run_setup "$prefix" 60 "$SETUP_EXE" "$@"
  [ "$RUN_STATUS" -eq 2 ] || fail "$name: exit code $RUN_STATUS, expected 2"
  after=$(file_listing "$prefix")
  if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "$name: the setup wrote into the prefix"
  fi
  check_no_registry "$prefix"
  echo "PASS [$TEST_NAME]: $name: exit code 2, nothing written"
}

refused_case default_destination 'C:\Program Files\Corvelle' /S
# The test is on the characters of the path: a folder that merely begins like it is refused too.
refused_case program_files_x86 'C:\Program Files (x86)\Corvelle' /S '/DC:\Program Files (x86)\Corvelle'
