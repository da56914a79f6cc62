#!/usr/bin/env bash
# A setup started without administrator rights (Wine run as an ordinary user, whose program-files
# and common application data folders are read-only): it finds out at start that it cannot
# install for all users and says why; silently it installs for the current user alone, in that
# user's own folders, shortcuts and list of programs, and the uninstaller, run by the same user,
# removes it all; asked for all users (/ALLUSERS) it installs nothing. An administrator may ask
# for the current user's installation (/CURRENTUSER). Through the wizard, the destination page
# says the installation is the user's own and offers the restart with administrator rights, a
# folder the user may not write is refused on leaving that page, and the installation goes on
# for the user to the end; the shield button starts the setup again through the shell's "runas"
# verb with /ALLUSERS and the log, and this run ends.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

CURRENT_USER_UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelle Word Processor'

# user_places PROFILE: the places of an installation for the user whose profile folder is
# PROFILE (dest, root, links).
user_places() {
  dest=$1\\AppData\\Local\\Programs\\Corvelle
  root=$1\\AppData\\Local\\Corvelle
  links=("$1\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\$PRODUCT_NAME.lnk"
    "$1\\Desktop\\$PRODUCT_NAME.lnk")
}

# check_current_user_installation PREFIX BEFORE DEST_LEVELS ROOT_LEVELS [CHOICES]: a complete
# installation in the places user_places gave, registered under the current user only with those
# remembered choices (all users, desktop, launch; by default those of a silent run), and nothing
# else added.
check_current_user_installation() {
  local prefix=$1 choices=${5:-0 1 1}
  check_payload_files "$prefix" "$dest" "$root\\Public"
  check_install_log "$prefix" "$dest" "$(first_install_log "$root" "$dest" "$3" "${links[@]}")"
  check_stamp_files "$prefix" "$root"
  check_update_log "$prefix" "$root"
  check_shortcuts "$prefix" "$dest" "${links[@]}"
  check_installed_registry "$prefix" "$dest" "$choices" "$CURRENT_USER_UNINSTALL_KEY"
  ! registry_values "$prefix" "$UNINSTALL_KEY" >/dev/null || case_fail "the machine's uninstall entry exists"
  check_added "$prefix" "$2" "$(installed_paths "$dest" "$root")
$3
$4
${links[0]}
${links[1]}"
}

# begin_standard_case NAME: the case NAME (case_name) in a fresh prefix of the ordinary user
# (prefix), with the setup and that user's profile in it, and the places of an installation for
# that user (user_places).
begin_standard_case() {
  case_name=$1
  new_standard_prefix "$1"
  prefix=$PREFIX
  standard_setup "$prefix"
  standard_profile "$prefix"
  user_places "C:\\users\\$STANDARD_USER"
}

# --- 1. Silently, without administrator rights: an installation for the current user ----------

begin_standard_case silent
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
log_file="C:\\users\\$STANDARD_USER\\setup.log"
before=$(drive_paths "$prefix")
run_setup_as_standard "$prefix" 120 "$STANDARD_SETUP" /S "/LOG=$log_file"
[ "$RUN_STATUS" -eq 0 ] || case_fail "exit code $RUN_STATUS, expected 0"
reclaim_prefix "$prefix"
steps=$(text_lines "$(linux_path "$prefix" "$log_file")" | sed -E 's/^[^ ]+ [^ ]+  //') || exit 1
check_lines "the check of an installation for all users, after the payload's" \
  "$(grep -A1 '^Payload intact: ' <<<"$steps" | sed -E 's/(, error [0-9]+): [^ ].*$/\1: <message>/')" \
  "Payload intact: $(payload_records | wc -l) files
Installation for all users: not possible, C:\\Program Files cannot be written, error 5: <message>"
grep -q -x -F "Installation started: normal installation for the current user into $dest" <<<"$steps" ||
  case_fail "the diagnostic log does not name the installation for the current user into $dest"
check_current_user_installation "$prefix" "$(printf '%s\n' "$before" "$log_file" | LC_ALL=C sort)" "$dest_levels" "$root_levels"
leftover=$(find "$prefix/drive_c/Program Files" -maxdepth 1 -name 'corvelle-*')
[ -z "$leftover" ] || case_fail "the check left $leftover"
echo "PASS [$TEST_NAME]: $case_name: exit code 0, installed for the current user alone, and why"

# The same user removes it all, without administrator rights.
case_name=silent_uninstall
hand_back_prefix "$prefix"
run_setup_as_standard "$prefix" 60 "$dest\\cwp.exe" -ui /S
[ "$RUN_STATUS" -eq 0 ] || case_fail "cwp.exe -ui /S: exit code $RUN_STATUS, expected 0"
reclaim_prefix "$prefix"
check_left "$prefix" "$before" "$log_file"
! registry_values "$prefix" "$CURRENT_USER_UNINSTALL_KEY" >/dev/null || case_fail "the user's uninstall entry stays"
! registry_values "$prefix" "$SETTINGS_KEY" >/dev/null || case_fail "the settings stay"
echo "PASS [$TEST_NAME]: $case_name: exit code 0, everything of the installation removed by the user"

# --- 2. Asked for all users without administrator rights: nothing installed -------------------

begin_standard_case all_users_refused
log_file="C:\\users\\$STANDARD_USER\\setup.log"
before=$(drive_paths "$prefix")
run_setup_as_standard "$prefix" 120 "$STANDARD_SETUP" /S /ALLUSERS "/LOG=$log_file"
[ "$RUN_STATUS" -eq 2 ] || case_fail "exit code $RUN_STATUS, expected 2"
reclaim_prefix "$prefix"
steps=$(text_lines "$(linux_path "$prefix" "$log_file")" | sed -E 's/^[^ ]+ [^ ]+  //') || exit 1
check_lines "the diagnostic log's last line" "$(tail -n 1 <<<"$steps")" \
  "Exit code 2: an installation for all users was asked (/ALLUSERS) and is not possible, nothing was installed"
check_added "$prefix" "$before" "$log_file"
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: exit code 2, nothing installed, and why"

# --- 3. An administrator asks for the current user's installation -----------------------------

begin_default_case current_user_switch
user_places "$(special_folder "$prefix" 40)"
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
before=$(drive_paths "$prefix")
run_setup "$prefix" 120 "$SETUP_EXE" /S /CURRENTUSER
[ "$RUN_STATUS" -eq 0 ] || case_fail "exit code $RUN_STATUS, expected 0"
check_current_user_installation "$prefix" "$before" "$dest_levels" "$root_levels"
echo "PASS [$TEST_NAME]: $case_name: exit code 0, installed for the current user alone"

# The administrator's next run, without a switch, finds only that installation and updates it
# there, for the current user, saying so; nothing is installed for all users.
case_name=own_installation_update
run_setup "$prefix" 120 "$SETUP_EXE" /S '/LOG=C:\update.log'
[ "$RUN_STATUS" -eq 0 ] || case_fail "exit code $RUN_STATUS, expected 0"
steps=$(text_lines "$(linux_path "$prefix" 'C:\update.log')" | sed -E 's/^[^ ]+ [^ ]+  //') || exit 1
check_lines "the check of an installation for all users, then the update found" \
  "$(grep -A1 '^Installation for all users: ' <<<"$steps")" "Installation for all users: possible
Installation for the current user found in $dest: it is updated for the current user"
grep -q -x -F "Installation started: normal installation for the current user into $dest" <<<"$steps" ||
  case_fail "the diagnostic log does not name the update for the current user into $dest"
check_installed_registry "$prefix" "$dest" "0 1 1" "$CURRENT_USER_UNINSTALL_KEY"
! registry_values "$prefix" "$UNINSTALL_KEY" >/dev/null || case_fail "the machine's uninstall entry exists"
[ ! -e "$(linux_path "$prefix" "$(special_folder "$prefix" 38)\\Corvelle")" ] ||
  case_fail "a program folder for all users was made"
echo "PASS [$TEST_NAME]: $case_name: exit code 0, the user's own installation updated in place, and said"

# --- 4. Through the wizard, without administrator rights --------------------------------------

begin_standard_case interactive
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
before=$(drive_paths "$prefix")
as_standard "$prefix" timeout --kill-after=10 180 "$WINE64" "$STANDARD_SETUP" &
SETUP_PID=$! SETUP_NAME=setup.exe SETUP_SECONDS=180
wizard=$(wizard_window "$prefix" 60) || case_fail "no wizard window within 60 seconds"
next() { ui_driver "$prefix" click --window "$wizard" --control-id 1 >/dev/null || case_fail "cannot click Next"; }
# The destination page: the user's own programs folder, the line saying why, the shield button.
next
next
check_lines "the destination page" "$(shown_controls "$prefix" "$wizard")" "Button: Annuler
Button: &Suite >
Button: < &Retour
Button: Installer pour &tous les utilisateurs
Static: Le programme d'installation a été lancé sans les droits d'administrateur : le traitement de texte Corvelle sera installé pour vous seul.
Button:   ?  
Button: Installer une copie &portable
Button: Parcourir...
Edit: $dest
Static: Choix du dossier d'installation"
# A folder the user may not write, typed in: refused on leaving the page, with its name.
typed='C:\Program Files\Corvelle'
ui_driver "$prefix" set-text --window "$wizard" --control-class Edit --control-text "$dest" --text "$typed" >/dev/null ||
  case_fail "cannot type in the destination box"
next
answer=$(ui_driver "$prefix" message-box --title "$SETUP_TITLE" --answer OK) || case_fail "no message box"
check_lines "the refusal of $typed" "$(sed -n 's/^text: //p' <<<"$answer")" \
  "Le programme d'installation ne peut pas écrire dans le dossier \"$typed\".\\r\\rVeuillez choisir un autre dossier."
shown_controls "$prefix" "$wizard" | grep -qxF "Static: Choix du dossier d'installation" ||
  case_fail "the wizard left the destination page"
# The user's own folder again: the ready page offers the user's own shortcuts only.
ui_driver "$prefix" set-text --window "$wizard" --control-class Edit --control-text "$typed" --text "$dest" >/dev/null ||
  case_fail "cannot type in the destination box"
next
shown_controls "$prefix" "$wizard" | grep -qxF "Button (disabled): Installer pour &tous les utilisateurs de cet ordinateur" ||
  case_fail "the all-users box is not shown disabled on the ready page"
ui_driver "$prefix" is-checked --window "$wizard" --control-text "Installer pour tous les utilisateurs de cet ordinateur" |
  grep -qx 'checked: no' || case_fail "the all-users box is ticked"
# Installed; the finished page, the launch box unticked, then Finish.
next
deadline=$((SECONDS + 60))
until shown_controls "$prefix" "$wizard" | grep -qxF "Button: &Terminer"; do
  [ "$SECONDS" -lt "$deadline" ] || case_fail "no finished page within 60 seconds"
done
ui_driver "$prefix" click --window "$wizard" --control-text "Lancer Traitement de texte Corvelle tout de suite" >/dev/null ||
  case_fail "cannot untick the launch box"
next
wait_setup
[ "$RUN_STATUS" -eq 0 ] || case_fail "exit code $RUN_STATUS, expected 0"
reclaim_prefix "$prefix"
check_current_user_installation "$prefix" "$before" "$dest_levels" "$root_levels" "0 1 0"
echo "PASS [$TEST_NAME]: $case_name: the line and the shield button, $typed refused, installed for the user"

# --- 5. The shield button: the setup again through the "runas" verb, with the choices ----------
# Wine runs the "runas" verb as "open", with the same user's rights: the new run, asked for all
# users, still may not install for them, says so and installs nothing. Its log shows what it was
# handed.

begin_standard_case restart
log_file='C:\users\Public\setup.log'
before=$(drive_paths "$prefix")
as_standard "$prefix" timeout --kill-after=10 180 "$WINE64" "$STANDARD_SETUP" "/LOG=$log_file" &
SETUP_PID=$! SETUP_NAME=setup.exe SETUP_SECONDS=180
wizard=$(wizard_window "$prefix" 60) || case_fail "no wizard window within 60 seconds"
next
next
ui_driver "$prefix" click --window "$wizard" --control-text "Installer pour tous les utilisateurs" \
  --control-class Button >/dev/null || case_fail "cannot click the shield button"
wait_setup
[ "$RUN_STATUS" -eq 0 ] || case_fail "exit code $RUN_STATUS of the run that started again, expected 0"
answer=$(ui_driver "$prefix" message-box --title "$SETUP_TITLE" --answer OK --timeout 60) ||
  case_fail "the new run showed no message"
grep -q "^text: L'installation pour tous les utilisateurs n'est pas possible" <<<"$answer" ||
  case_fail "the new run's message: $answer"
reclaim_prefix "$prefix"
steps=$(text_lines "$(linux_path "$prefix" "$log_file")" | sed -E 's/^[^ ]+ [^ ]+  //') || exit 1
for line in "Setup started again with administrator rights: /ALLUSERS \"/LOG=$log_file\"" \
  "Exit code 0: the setup started again with administrator rights, for all users" \
  "Scope switch (/ALLUSERS, /CURRENTUSER): /ALLUSERS" \
  "Exit code 2: an installation for all users was asked (/ALLUSERS) and is not possible, nothing was installed"; do
  grep -q -x -F "$line" <<<"$steps" || case_fail "the diagnostic log lacks: $line"
done
check_added "$prefix" "$before" "$log_file"
echo "PASS [$TEST_NAME]: $case_name: the setup started again through \"runas\" with /ALLUSERS and the log; this run ended"
