#!/usr/bin/env bash
# A setup started without administrator rights (Wine run as an ordinary user, whose program-files
# and common application data folders are read-only) finds out at start, before any page, that
# it cannot install for all users, and says why in the diagnostic log.
source "$(dirname "$0")/lib.sh"

new_standard_prefix silent_check
prefix=$PREFIX
log_file='C:\users\Public\setup.log'
run_setup_as_standard "$prefix" 120 "$SETUP_EXE" /S "/LOG=$log_file"
steps=$(text_lines "$(linux_path "$prefix" "$log_file")" | sed -E 's/^[^ ]+ [^ ]+  //') ||
  fail "silent_check: no diagnostic log"
check_lines "silent_check: the check of an installation for all users, after the payload's" \
  "$(grep -A1 '^Payload intact: ' <<<"$steps" | sed -E 's/(, error [0-9]+): [^ ].*$/\1: <message>/')" \
  "Payload intact: $(payload_records | wc -l) files
Installation for all users: not possible, C:\\Program Files cannot be written, error 5: <message>"
# The check leaves nothing behind in the folder it tried.
leftover=$(find "$prefix/drive_c/Program Files" -maxdepth 1 -name 'corvelle-*')
[ -z "$leftover" ] || fail "silent_check: the check left $leftover"
echo "PASS [$TEST_NAME]: silent_check: an installation for all users is known impossible at start, and why"
