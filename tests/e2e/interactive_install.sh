#!/usr/bin/env bash
# An installation through the wizard, driven as a person drives it: the whole way with the
# default choices (every page's heading and buttons, the installing page's progress, and on
# disk what a silent installation leaves); the licence refused, then accepted; an update, which
# skips the licence page and shows the remembered choices; Cancel answered No, then Yes; files
# that cannot be written (Retry, Ignore, Abort); the close box on the finished page; Finish
# with the launch box ticked; and the word processor running when the ready page goes on.
source "$(dirname "$0")/lib.sh"
: "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

# --- What the user reads ---------------------------------------------------------------------

page_titles=("Merci de faire confiance à Corvelle" "Accord de Licence" "Choix du dossier d'installation"
  "L'installation peut commencer" "Installation" "Installation terminée")
# Back, Next and Cancel on each page: shown and usable ("enabled"), shown but greyed
# ("disabled"), or not shown ("hidden").
page_buttons=(
  "hidden enabled enabled"    # welcome
  "enabled enabled enabled"   # licence
  "enabled enabled enabled"   # destination
  "enabled enabled enabled"   # ready
  "disabled disabled enabled" # installing
  "disabled enabled disabled" # finished
)
back_caption="< &Retour"
licence_box="J'&accepte l'Accord de licence ci-dessus dans son intégralité"
all_users_box="Installer pour &tous les utilisateurs de cet ordinateur"
desktop_box="Créer un raccourci &Bureau"
launch_box="&Lancer Traitement de texte Corvelle tout de suite"
# The messages as the driver prints them (a CR as \r).
licence_refused="L'installation de ce programme est liée à l'acceptation de l'ensemble des termes du Contrat"
licence_refused+=" de Licence du traitement de texte Corvelle."
confirm_cancel="L'installation n'est pas terminée !\\r\\rPour poursuivre l'installation maintenant, cliquez"
confirm_cancel+=" sur \"Non\".\\r\\rPour interrompre l'installation, cliquez sur \"Oui\"."
close_running="Veuillez fermer tous les exemplaires du traitement de texte Corvelle actuellement ouverts\\r"
close_running+="avant de cliquer sur le bouton \"OK\" ci-dessous."

# cannot_create PATH: the message about a file that cannot be written.
cannot_create() {
  printf '%s' "Impossible de créer le fichier \"$1\".\\rCe fichier est peut-être actuellement utilisé par" \
    " une autre application.\\r\\rVeuillez vous assurer que le processus d'installation du traitement" \
    " de texte Corvelle n'est pas bloqué par votre logiciel de sécurité (pare-feu ou antivirus)."
}

# plan_names: the payload names in the order an installation writes them: the program files,
# then the templates, then the snippets, each group in payload order.
plan_names() {
  printf '%s\n' cwp.exe Licence.txt
  public_record_names | grep '^Modèles de document\\' || true
  public_record_names | grep "^Collections d'inserts\\\\" || true
}
plan_count=$(plan_names | wc -l)
[ "$plan_count" -eq $((2 + TEMPLATE_COUNT + SNIPPET_COUNT)) ] || fail "the plan holds $plan_count files"

# --- One case: its prefix and its run of the setup ------------------------------------------

# begin_case NAME: a fresh prefix for the case (begin_default_case) and the two shortcuts an
# installation there makes.
begin_case() {
  begin_default_case "$1"
  start_menu_link=$(special_folder "$prefix" 23)\\$PRODUCT_NAME.lnk
  desktop_link=$(special_folder "$prefix" 25)\\$PRODUCT_NAME.lnk
}

# open_wizard [SWITCH...]: starts the setup without /S (with those switches) and finds its
# wizard, with the page heading and the Back button (Next and Cancel are found by their
# identifiers 1 and 2).
open_wizard() {
  local fields='^control: \([^ ]*\) id=[^ ]* class=\([^ ]*\) .* text=\(.*\)$' controls
  start_setup "$prefix" 120 "$SETUP_EXE" "$@"
  wizard=$(wizard_window "$prefix" 60) || case_fail "no wizard window within 60 seconds"
  controls=$(ui_driver "$prefix" list-controls --window "$wizard" | sed -n "s/$fields/\\1\\t\\2\\t\\3/p")
  heading=$(awk -F'\t' -v title="${page_titles[0]}" '$2 == "Static" && $3 == title { print $1; exit }' <<<"$controls")
  back=$(awk -F'\t' -v caption="$back_caption" '$2 == "Button" && $3 == caption { print $1; exit }' <<<"$controls")
  [ -n "$heading" ] || case_fail "no heading \"${page_titles[0]}\" on the first page"
  [ -n "$back" ] || case_fail "no button \"$back_caption\" in the wizard"
}

# end_run CODE: the setup ends by itself, with exit code CODE.
end_run() {
  wait_setup
  [ "$RUN_STATUS" -eq "$1" ] || case_fail "exit code $RUN_STATUS, expected $1"
}

# --- The page ------------------------------------------------------------------------------

# page_state: the page as the user reads it: "heading: TEXT", then Back, Next and Cancel as
# "back|next|cancel: CAPTION (enabled|disabled|hidden)"; " (hidden)" after a heading not shown.
page_state() {
  local fields='^control: \([^ ]*\) id=\([^ ]*\) class=\([^ ]*\) enabled=\([a-z]*\) visible=[a-z]*'
  fields+=' shown=\([a-z]*\) text=\(.*\)$'
  ui_driver "$prefix" list-controls --window "$wizard" | sed -n "s/$fields/\\1\\t\\2\\t\\3\\t\\4\\t\\5\\t\\6/p" |
    awk -F'\t' -v heading="$heading" -v back="$back" '
      function state() { return $5 == "no" ? "hidden" : $4 == "yes" ? "enabled" : "disabled" }
      $1 == heading { line["heading"] = "heading: " $6 ($5 == "no" ? " (hidden)" : "") }
      $1 == back { line["back"] = "back: " $6 " (" state() ")" }
      $3 == "Button" && $2 == 1 { line["next"] = "next: " $6 " (" state() ")" }
      $3 == "Button" && $2 == 2 { line["cancel"] = "cancel: " $6 " (" state() ")" }
      END {
        n = split("heading back next cancel", names, " ")
        for (i = 1; i <= n; ++i) if (names[i] in line) print line[names[i]]
      }'
}

# expected_page PAGE: page_state of that page.
expected_page() {
  local -a buttons
  read -r -a buttons <<<"${page_buttons[$1]}"
  printf '%s\n' "heading: ${page_titles[$1]}" "back: $back_caption (${buttons[0]})" \
    "next: $([ "$1" -eq 5 ] && echo '&Terminer' || echo '&Suite >') (${buttons[1]})" "cancel: Annuler (${buttons[2]})"
}

# check_page PAGE: the wizard shows that page now.
check_page() {
  check_lines "$case_name: the wizard on page $1 (${page_titles[$1]})" "$(page_state)" "$(expected_page "$1")"
}

# wait_page PAGE: the wizard comes to that page within 30 seconds (an installation may run
# meanwhile), and shows it whole.
wait_page() {
  local deadline=$((SECONDS + 30)) actual
  while :; do
    actual=$(page_state) || case_fail "cannot read the wizard$(setup_running || echo ': the setup has ended')"
    grep -qxF "heading: ${page_titles[$1]}" <<<"$actual" || [ "$SECONDS" -ge "$deadline" ] || continue
    break
  done
  check_lines "$case_name: the wizard on page $1 (${page_titles[$1]})" "$actual" "$(expected_page "$1")"
}

# click_next, click_back, click_cancel: the buttons at the bottom of the wizard. A click that
# asks a question or installs may still be handled when it returns.
click_next() {
  ui_driver "$prefix" click --window "$wizard" --control-id 1 >/dev/null || case_fail "cannot click Next"
}
click_cancel() {
  ui_driver "$prefix" click --window "$wizard" --control-id 2 >/dev/null || case_fail "cannot click Cancel"
}
click_back() {
  ui_driver "$prefix" click --window "$wizard" --control-text "$back_caption" --control-class Button >/dev/null ||
    case_fail "cannot click Back"
}

# check_tick CAPTION yes|no: the box with that caption is shown on its page and ticked or not.
check_tick() {
  local state
  state=$(ui_driver "$prefix" get-state --window "$wizard" --control-text "$1" --control-class Button --timeout 5) ||
    case_fail "no box \"$1\""
  grep -qx 'visible: yes' <<<"$state" || case_fail "the box \"$1\" is hidden"
  grep -qx "checked: $2" <<<"$state" ||
    case_fail "the box \"$1\" reads \"$(grep '^checked:' <<<"$state")\", expected $2"
}

# set_tick CAPTION yes|no: a click on the box, which was the other way.
set_tick() {
  check_tick "$1" "$([ "$2" = yes ] && echo no || echo yes)"
  ui_driver "$prefix" click --window "$wizard" --control-text "$1" --control-class Button >/dev/null ||
    case_fail "cannot click \"$1\""
  check_tick "$1" "$2"
}

# walk_to_ready: Next from the welcome page to the ready page, with the licence accepted.
walk_to_ready() {
  local page
  wait_page 0
  for page in 1 2 3; do
    click_next
    wait_page "$page"
  done
}

# --- Questions -----------------------------------------------------------------------------

# wait_box WHAT: waits until the setup shows a message box (20 seconds at most), owned by the
# wizard, which cannot be used meanwhile.
wait_box() {
  local deadline=$((SECONDS + 20)) boxes window info="" wizard_info
  while [ -z "$info" ]; do
    boxes=$(ui_driver "$prefix" list-windows --title "$SETUP_TITLE" --class '#32770' | sed -n 's/^window: //p')
    for window in $boxes; do
      info=$(ui_driver "$prefix" window-info --window "$window" 2>/dev/null) || continue
      grep -qx 'shown: yes' <<<"$info" && break
      info=""
    done
    [ -n "$info" ] || [ "$SECONDS" -lt "$deadline" ] || case_fail "no $1 within 20 seconds"
  done
  [ "$(sed -n 's/^owner: //p' <<<"$info")" = "$wizard" ] ||
    case_fail "the $1 is owned by $(sed -n 's/^owner: //p' <<<"$info"), not by the wizard $wizard"
  wizard_info=$(ui_driver "$prefix" window-info --window "$wizard") || case_fail "the wizard is gone under the $1"
  grep -qx 'enabled: no' <<<"$wizard_info" || case_fail "the wizard can still be used while the $1 is shown"
}

# answer_box WHAT TEXT BUTTONS ANSWER: the message box says TEXT with an icon and BUTTONS, and
# gets ANSWER.
answer_box() {
  local reply
  wait_box "$1"
  reply=$(ui_driver "$prefix" message-box --title "$SETUP_TITLE" --answer "$4" --timeout 5) ||
    case_fail "the $1 could not be answered $4; the driver saw: ${reply:-nothing}"
  [ "$(sed -n 's/^text: //p' <<<"$reply")" = "$2" ] ||
    case_fail "the $1 says \"$(sed -n 's/^text: //p' <<<"$reply")\", expected \"$2\""
  [ "$(sed -n 's/^buttons: //p' <<<"$reply")" = "$3" ] ||
    case_fail "the $1 offers \"$(sed -n 's/^buttons: //p' <<<"$reply")\", expected \"$3\""
  ! grep -qx 'icon: none' <<<"$reply" || case_fail "the $1 has no icon"
}

# --- The installing page and the word processor -------------------------------------------------

# check_progress POSITION NAME SHOWN: the installing page holds its bar, standing at POSITION of
# the plan's files, and its label, naming the payload file NAME, and nothing else; both are shown
# to the user (SHOWN yes) or hidden with their page (no).
check_progress() {
  local fields='^control: [^ ]* id=[^ ]* class=\([^ ]*\) enabled=[a-z]* visible=[a-z]* shown=\([a-z]*\) text=\(.*\)$'
  local bar page
  bar=$(ui_driver "$prefix" get-state --window "$wizard" --control-text "" --control-class msctls_progress32 \
    --timeout 5) || case_fail "no progress bar in the wizard"
  page=$(ui_driver "$prefix" list-controls --window "$(sed -n 's/^parent: //p' <<<"$bar")" |
    sed -n "s/$fields/\\1\\t\\2\\t\\3/p" | awk -F'\t' '
      $1 == "msctls_progress32" { print "bar (shown: " $2 ")"; next }
      $1 == "Static" { print "label: " $3 " (shown: " $2 ")"; next }
      { print "other control: " $1 " " $3 }')
  check_lines "$case_name: the installing page" "$(grep -E '^(range|position):' <<<"$bar")
$page" "range: 0 $plan_count
position: $1
bar (shown: $3)
label: $2 (shown: $3)"
}

# start_word_processor: our word processor, started from the build in the case's prefix;
# word_processor names its window, word_processor_pid its run.
start_word_processor() {
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 120 "$WINE64" "$CWP_EXE" &
  word_processor_pid=$!
  word_processor=$(word_processor_window 30) || case_fail "the word processor's window did not appear"
}

# word_processor_window SECONDS: the handle of the word processor's window, once there is one.
word_processor_window() {
  ui_driver "$prefix" wait-window --title "$PRODUCT_NAME" --class TCorvelleMainWindow --timeout "$1" 2>/dev/null |
    sed -n 's/^window: //p' | grep .
}

# check_not_launched: no word processor window comes up (the setup has ended some seconds ago).
check_not_launched() {
  ! word_processor_window 2 >/dev/null || case_fail "the word processor was started"
}

# --- 1. The whole way with the default choices ----------------------------------------------

begin_case defaults
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
before=$(drive_paths "$prefix")
open_wizard
walk_to_ready
check_tick "$all_users_box" yes
check_tick "$desktop_box" yes
click_next
wait_page 5
# The installing page, hidden behind the finished page, shows how it ended.
check_progress "$plan_count" "$(plan_names | tail -n 1)" no
set_tick "$launch_box" no
click_next
end_run 0

check_payload_files "$prefix" "$dest" "$root\\Public"
check_install_log "$prefix" "$dest" \
  "$(first_install_log "$root" "$dest" "$dest_levels" "$start_menu_link" "$desktop_link")"
check_stamp_files "$prefix" "$root"
check_update_log "$prefix" "$root"
check_shortcuts "$prefix" "$dest" "$start_menu_link" "$desktop_link"
check_installed_registry "$prefix" "$dest" "1 1 0"
check_added "$prefix" "$before" "$(installed_paths "$dest" "$root")
$dest_levels
$root_levels
$start_menu_link
$desktop_link"
check_not_launched
echo "PASS [$TEST_NAME]: $case_name: pages 0 to 5, progress $plan_count of $plan_count," \
  "what a silent installation leaves"

# --- 2. The licence refused, then accepted -----------------------------------------------------

begin_case licence
open_wizard
wait_page 0
click_next
wait_page 1
set_tick "$licence_box" no
click_next
answer_box "licence message" "$licence_refused" OK OK
check_page 1
set_tick "$licence_box" yes
click_next
wait_page 2
click_cancel
answer_box "cancel question" "$confirm_cancel" "Yes No" Yes
end_run 0
echo "PASS [$TEST_NAME]: $case_name: refused: message, page kept; accepted: destination page"

# --- 3. An update: the licence page skipped, the stored choices shown ----------------------------

begin_case update
for flag in DSKSHORTCUT LAUNCH; do
  HOME=$prefix/.home WINEPREFIX=$prefix timeout 60 "$WINE64" reg add "$SETTINGS_KEY" /v $flag /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || case_fail "cannot store $flag"
done
open_wizard
wait_page 0
click_next
wait_page 2
click_back
wait_page 0
click_next
wait_page 2
click_next
wait_page 3
# INSTALLTOALL is not stored: its box keeps its default.
check_tick "$all_users_box" yes
check_tick "$desktop_box" no
click_next
wait_page 5
check_tick "$launch_box" no
click_next
end_run 0
check_shortcuts "$prefix" "$dest" "$start_menu_link"
check_installed_registry "$prefix" "$dest" "1 0 0"
check_not_launched
echo "PASS [$TEST_NAME]: $case_name: licence page skipped both ways, stored ticks shown and kept"

# --- 4. Cancel: No keeps the page, Yes ends the run with nothing written ---------------------

begin_case cancel
before=$(file_listing "$prefix")
open_wizard
walk_to_ready
click_cancel
answer_box "cancel question" "$confirm_cancel" "Yes No" No
check_page 3
click_cancel
answer_box "cancel question" "$confirm_cancel" "Yes No" Yes
end_run 0
[ ! -e "$(linux_path "$prefix" "$dest")" ] || case_fail "the program folder $dest exists"
[ ! -e "$(linux_path "$prefix" "$root")" ] || case_fail "the data folder $root exists"
check_no_registry "$prefix"
check_lines "$case_name: the files of drive C" "$(file_listing "$prefix")" "$before"
echo "PASS [$TEST_NAME]: $case_name: No kept the ready page; Yes: exit code 0, nothing written"

# --- 5. Files that cannot be written: Retry, Ignore, Abort ------------------------------------
# A folder stands where the file goes.

# block PAYLOAD_NAME: a folder in the place of that payload file; prints its Windows path.
block() {
  local path
  case $1 in cwp.exe | Licence.txt) path=$dest\\$1 ;; *) path=$root\\Public\\$1 ;; esac
  mkdir -p "$(linux_path "$prefix" "$path")"
  printf '%s\n' "$path"
}

# made_dir_lines: the "Made Dir: " lines of the folders an installation makes now: the public
# and hidden data folders (with the data root), then the destination, each level when missing.
made_dir_lines() {
  { missing_levels "$prefix" "$root\\Public"; missing_levels "$prefix" "$root\\Hidden"
    missing_levels "$prefix" "$dest"; } | awk '!seen[$0]++' | sed 's/^/Made Dir: /'
}

begin_case retry_ignore
first_template=$(plan_names | sed -n 3p)
licence_path=$(block Licence.txt)
template_path=$(block "$first_template")
made=$(made_dir_lines)
open_wizard
walk_to_ready
click_next
# The installing page stands at the licence, the second file, while the question waits.
wait_box "question about $licence_path"
wait_page 4
check_progress 2 Licence.txt yes
answer_box "question about $licence_path" "$(cannot_create "$licence_path")" "Abort Retry Ignore" Retry
# Still blocked, it asks again on the same page; freed, Retry writes it and the next blocked
# file asks.
wait_box "repeated question about $licence_path"
check_page 4
rmdir "$(linux_path "$prefix" "$licence_path")"
answer_box "repeated question about $licence_path" "$(cannot_create "$licence_path")" "Abort Retry Ignore" Retry
answer_box "question about $template_path" "$(cannot_create "$template_path")" "Abort Retry Ignore" Ignore
wait_page 5
set_tick "$launch_box" no
click_next
end_run 0
cmp -s "$PAYLOAD_DIR/Licence.txt" "$(linux_path "$prefix" "$licence_path")" || case_fail "$licence_path was not written"
[ -d "$(linux_path "$prefix" "$template_path")" ] || case_fail "$template_path is no longer the folder in its place"
last_snippet=$root\\Public\\$(plan_names | tail -n 1)
[ -f "$(linux_path "$prefix" "$last_snippet")" ] || case_fail "the installation stopped after Ignore: no $last_snippet"
check_install_log "$prefix" "$dest" "$made
File Copy: $dest\\cwp.exe
File Copy: $licence_path
File Copy: $start_menu_link
File Copy: $desktop_link"
echo "PASS [$TEST_NAME]: $case_name: asked again while blocked, written once freed; ignored file skipped"

begin_case abort
blocked_name=$(plan_names | sed -n 5p)
blocked_path=$(block "$blocked_name")
made=$(made_dir_lines)
before=$(drive_paths "$prefix")
open_wizard
walk_to_ready
click_next
answer_box "question about $blocked_path" "$(cannot_create "$blocked_path")" "Abort Retry Ignore" Abort
end_run 2
# The files planned before it are written, none after it; the settings and Install.log are
# saved, the installation is not completed (no common data file, Update.log or shortcuts).
written=$(plan_names | sed -n 1,4p)
added=("Hidden\\install_stamp")
while IFS=$'\t' read -r name source _; do
  case $name in cwp.exe | Licence.txt) path=$dest\\$name ;; *) path=$root\\Public\\$name ;; esac
  if grep -qxF "$name" <<<"$written"; then
    cmp -s "$source" "$(linux_path "$prefix" "$path")" || case_fail "$path was not written"
    case $name in cwp.exe | Licence.txt) ;; *) added+=("Public\\$name") ;; esac
  elif [ "$name" != "$blocked_name" ]; then
    [ ! -e "$(linux_path "$prefix" "$path")" ] || case_fail "$path was written after Abort"
  fi
done < <(payload_records)
check_install_log "$prefix" "$dest" "$made
File Copy: $dest\\cwp.exe
File Copy: $dest\\Licence.txt"
check_installed_registry "$prefix" "$dest"
expected=$(printf '%s\n' "$dest\\Install.log" "$dest\\cwp.exe" "$dest\\Licence.txt" \
  "$(sed -n 's/^Made Dir: //p' <<<"$made")" "$(tree_paths "$root" "${added[@]}")" | LC_ALL=C sort -u)
# The folders on the way to the blocked file were there before.
check_added "$prefix" "$before" "$(LC_ALL=C comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$before"))"
echo "PASS [$TEST_NAME]: $case_name: exit code 2, stopped at $blocked_name, settings and Install.log saved"

# --- 6. The close box on the finished page ------------------------------------------------------

begin_case close_finished
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
before=$(drive_paths "$prefix")
open_wizard
walk_to_ready
click_next
wait_page 5
check_tick "$launch_box" yes
ui_driver "$prefix" close --window "$wizard" >/dev/null || case_fail "cannot use the close box"
answer_box "cancel question" "$confirm_cancel" "Yes No" Yes
end_run 0
# All is installed but the update history, which Finish writes; the launch box, though ticked,
# starts nothing.
check_install_log "$prefix" "$dest" \
  "$(first_install_log "$root" "$dest" "$dest_levels" "$start_menu_link" "$desktop_link")"
check_shortcuts "$prefix" "$dest" "$start_menu_link" "$desktop_link"
check_installed_registry "$prefix" "$dest"
check_added "$prefix" "$before" "$(installed_paths "$dest" "$root" | grep -v -x -F "$root\\Update.log")
$dest_levels
$root_levels
$start_menu_link
$desktop_link"
check_not_launched
echo "PASS [$TEST_NAME]: $case_name: exit code 0, settings, Install.log and shortcuts, no Update.log, nothing started"

# --- 7. Finish with the launch box ticked ----------------------------------------------------
# Under Wine every program has administrator rights, so the setup asks the desktop's shell to
# start the word processor with the rights of the user logged on; Wine's desktop (explorer.exe)
# offers that way, also under the null graphics driver. The diagnostic log says which way it went.

begin_case launch
open_wizard '/LOG=C:\launch.log'
walk_to_ready
click_next
wait_page 5
check_tick "$launch_box" yes
click_next
end_run 0
word_processor=$(word_processor_window 20) || case_fail "the word processor did not start after Finish"
launched=$(text_lines "$(linux_path "$prefix" 'C:\launch.log')" | sed -n -E 's/^[^ ]+ [^ ]+  (Word processor launched .*)$/\1/p')
check_lines "$case_name: how the diagnostic log says the word processor was launched" "$launched" \
  "Word processor launched through the desktop's shell, with the rights of the user logged on"
# The word processor has done its part: it ends with the prefix's server.
WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
echo "PASS [$TEST_NAME]: $case_name: exit code 0, the word processor started through the desktop's shell"

# --- 8. The word processor running when the ready page goes on -------------------------------

begin_case running
open_wizard
walk_to_ready
start_word_processor
click_next
answer_box "message about the running word processor" "$close_running" OK OK
check_page 3
[ ! -e "$(linux_path "$prefix" "$dest")" ] || case_fail "the installation began beside the running word processor"
ui_driver "$prefix" close --window "$word_processor" >/dev/null || case_fail "cannot close the word processor"
deadline=$((SECONDS + 20))
while kill -0 "$word_processor_pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || case_fail "the word processor did not end when closed"
  sleep 0.1
done
wait "$word_processor_pid" || true
click_next
wait_page 5
set_tick "$launch_box" no
click_next
end_run 0
[ -f "$(linux_path "$prefix" "$dest\\cwp.exe")" ] ||
  case_fail "nothing was installed once the word processor was closed"
echo "PASS [$TEST_NAME]: $case_name: message and ready page kept while it runs; installed once it was closed"
