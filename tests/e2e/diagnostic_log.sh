#!/usr/bin/env bash
# The diagnostic log that /LOG= asks for: a silent installation stopped by a file that cannot be
# written leaves a UTF-8 log, one timed line per step, from the version and the switches through
# every folder made and file written to the failed file with Windows' error and the exit code;
# an interactive run logs the user's answers; a log file that cannot be opened changes nothing.
source "$(dirname "$0")/lib.sh"
: "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

BLOCKED='Modèles de document\Courrier\Lettre personnelle.rtf'

# log_steps FILE: the lines of the diagnostic log without their times. Fails unless the file is
# UTF-8 text with CR LF line ends (text_lines) and every line starts with its local time.
log_steps() {
  local lines
  lines=$(text_lines "$1") || exit 1
  [ -n "$lines" ] || fail "the diagnostic log $1 is empty"
  ! grep -v -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}  [^ ]' <<<"$lines" >&2 ||
    fail "the diagnostic log has the lines above without a time"
  sed -E 's/^[^ ]+ [^ ]+  //' <<<"$lines"
}

# with_message_placeholder: Windows' text after "error N: " replaced by <message>, the rest of
# the line kept: the text is in the system's language, the code is what is checked exactly.
with_message_placeholder() {
  sed -E 's/(, error [0-9]+): [^ ].*$/\1: <message>/'
}

# check_command_line STEPS ARGUMENT...: the second step names the command line, ending with the
# arguments as Wine passes them (those with a blank quoted).
check_command_line() {
  local steps=$1 argument expected=""
  shift
  for argument in "$@"; do
    if [[ $argument == *' '* ]]; then expected+=" \"$argument\""; else expected+=" $argument"; fi
  done
  local line
  line=$(sed -n 2p <<<"$steps")
  [[ $line == "Command line: "*"$expected" ]] || fail "the second step reads \"$line\", expected the command line" \
    "ending with \"$expected\""
}

# --- 1. A silent installation that stops at a file that cannot be written ---------------------

new_prefix silent_failure
prefix=$PREFIX
dest='C:\Outils\Traitement de texte'
root=$(special_folder "$prefix" 35)\\Corvelle
blocked_path=$root\\Public\\$BLOCKED
log_file='C:\Journaux\Installation été.log'
mkdir -p "$(linux_path "$prefix" "$blocked_path")" "$(linux_path "$prefix" 'C:\Journaux')"
made=$({ missing_levels "$prefix" "$root\\Public"; missing_levels "$prefix" "$root\\Hidden"
  missing_levels "$prefix" "$dest"; } | awk '!seen[$0]++')
arguments=(/S "/D$dest" "/LOG=$log_file")

run_setup "$prefix" 120 "$SETUP_EXE" "${arguments[@]}"
[ "$RUN_STATUS" -eq 2 ] || fail "silent_failure: exit code $RUN_STATUS, expected 2"

steps=$(log_steps "$(linux_path "$prefix" "$log_file")") || exit 1
check_command_line "$steps" "${arguments[@]}"
check_lines "silent_failure: the diagnostic log (times and command line left out)" \
  "$(sed 2d <<<"$steps" | with_message_placeholder)" "Corvelle setup 5.0.0.12: run started
Silent run (/S)
Destination switch (/D): $dest
Log file (/LOG=): $log_file
Scope switch (/ALLUSERS, /CURRENTUSER): none
Payload intact: $((2 + TEMPLATE_COUNT + SNIPPET_COUNT)) files
Installation for all users: possible
Installation started: normal installation into $dest
$(sed -e '/^$/d' -e 's/^/Folder made: /' <<<"$made")
Written: $dest\\cwp.exe
Written: $dest\\Licence.txt
Not written: $blocked_path: the file cannot be created, error 5: <message>
Silent run: the installation stops at this file
Settings and uninstall entry saved
Install.log written: $dest\\Install.log
Exit code 2: a file could not be written, the silent installation stopped"
# Install.log keeps its own lines only.
check_install_log "$prefix" "$dest" "$(sed -e '/^$/d' -e 's/^/Made Dir: /' <<<"$made")
File Copy: $dest\\cwp.exe
File Copy: $dest\\Licence.txt"
echo "PASS [$TEST_NAME]: silent_failure: exit code 2; switches, folders, files written, the failed file" \
  "with error 5, the exit code logged"

# --- 2. A log file that cannot be opened: the run as without /LOG= ---------------------------

new_prefix unopenable_log
prefix=$PREFIX
dest=$(special_folder "$prefix" 38)\\Corvelle
root=$(special_folder "$prefix" 35)\\Corvelle
links=("$(special_folder "$prefix" 23)\\$PRODUCT_NAME.lnk" "$(special_folder "$prefix" 25)\\$PRODUCT_NAME.lnk")
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
before=$(drive_paths "$prefix")

run_setup "$prefix" 120 "$SETUP_EXE" /S '/LOG=C:\Dossier absent\setup.log'
[ "$RUN_STATUS" -eq 0 ] || fail "unopenable_log: exit code $RUN_STATUS, expected 0"
check_payload_files "$prefix" "$dest" "$root\\Public"
check_install_log "$prefix" "$dest" "$(first_install_log "$root" "$dest" "$dest_levels" "${links[@]}")"
check_stamp_files "$prefix" "$root"
check_update_log "$prefix" "$root"
check_shortcuts "$prefix" "$dest" "${links[@]}"
check_installed_registry "$prefix" "$dest"
# Exactly what an installation adds: no log file, and no folder made for it.
check_added "$prefix" "$before" "$(installed_paths "$dest" "$root")
$dest_levels
$root_levels
${links[0]}
${links[1]}"
echo "PASS [$TEST_NAME]: unopenable_log: exit code 0, the installation complete, no log file or folder made"

# --- 3. An interactive run: the user's answers to a file that cannot be written ---------------

new_prefix interactive
prefix=$PREFIX
dest=$(special_folder "$prefix" 38)\\Corvelle
blocked_path=$dest\\Licence.txt
log_file='C:\interactive.log'
mkdir -p "$(linux_path "$prefix" "$blocked_path")"

start_setup "$prefix" 120 "$SETUP_EXE" "/LOG=$log_file"
wizard=$(wizard_window "$prefix" 60) || fail "interactive: no wizard window within 60 seconds"
# Welcome, licence (accepted by default), destination, ready; the fourth Next installs.
for page in 1 2 3 4; do
  ui_driver "$prefix" click --window "$wizard" --control-id 1 >/dev/null || fail "interactive: cannot click Next"
done
for answer in Retry Abort; do
  ui_driver "$prefix" message-box --title "$SETUP_TITLE" --answer "$answer" >/dev/null ||
    fail "interactive: no question about $blocked_path to answer $answer"
done
wait_setup
[ "$RUN_STATUS" -eq 2 ] || fail "interactive: exit code $RUN_STATUS, expected 2"

steps=$(log_steps "$(linux_path "$prefix" "$log_file")") || exit 1
first_written=$(grep -n -x -F -m 1 "Written: $dest\\cwp.exe" <<<"$steps" | cut -d: -f1)
[ -n "$first_written" ] || fail "interactive: the diagnostic log does not name $dest\\cwp.exe as written"
failure="Not written: $blocked_path: the file cannot be created, error 5: <message>"
check_lines "interactive: the diagnostic log from the switches to the first file (times left out)" \
  "$(sed -n '3,5p' <<<"$steps")" "Interactive run (no /S)
Destination switch (/D): none
Log file (/LOG=): $log_file"
check_lines "interactive: the diagnostic log from the failed file on (times left out)" \
  "$(tail -n "+$first_written" <<<"$steps" | with_message_placeholder)" \
  "Written: $dest\\cwp.exe
$failure
The user chose Retry
$failure
The user chose Abort: the installation stops
Settings and uninstall entry saved
Install.log written: $dest\\Install.log
Exit code 2: a file could not be written, the installation stopped"
echo "PASS [$TEST_NAME]: interactive: exit code 2; the failed file twice, Retry and Abort logged"
