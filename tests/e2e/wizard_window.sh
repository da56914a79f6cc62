#!/usr/bin/env bash
# The wizard window as the user meets it: its title bar and its owner window in the taskbar;
# every page from the welcome page to the ready page and back (heading, texts, buttons and which
# of them can be used); the keyboard (Tab order, Enter, Escape, access keys); and the close box,
# whose question keeps the window on No and on Yes ends the run with exit code 0 and nothing
# written. A second run at 144 dots per inch finds the window scaled by its font.
source "$(dirname "$0")/lib.sh"
: "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"

version=$(sed -n 's/^project(corvelle_setup VERSION \([0-9.]*\).*/\1/p' "$E2E_SOURCE_DIR/../../CMakeLists.txt")
[ -n "$version" ] || fail "no product version in CMakeLists.txt"
# The question of the close box and of Cancel, as the driver prints it (a CR as \r).
confirm_cancel="L'installation n'est pas terminée !\\r\\rPour poursuivre l'installation maintenant, cliquez"
confirm_cancel+=" sur \"Non\".\\r\\rPour interrompre l'installation, cliquez sur \"Oui\"."
# The licence as the memo holds it, on one line the way the driver prints it.
licence_text=$(sed -z -e 's/\r/\\r/g' -e 's/\n/\\n/g' "$PAYLOAD_DIR/Licence.txt")
next="Button: &Suite >"
back="Button: < &Retour"
cancel="Button: Annuler"

# --- What each page shows ---------------------------------------------------------------------
# shown_controls lines; the licence memo's text reads "(the licence)".

welcome_page="Static: Merci de faire confiance à Corvelle
Static: Ce programme va installer Traitement de texte Corvelle (Version Light) (version $version) sur votre ordinateur.
$next
$cancel"

licence_page="Static: Accord de Licence
Edit: (the licence)
Button: J'&accepte l'Accord de licence ci-dessus dans son intégralité
$back
$next
$cancel"

# destination_page DESTINATION
destination_page() {
  printf '%s\n' "Static: Choix du dossier d'installation" "Edit: $1" "Button: Parcourir..." \
    "Button: Installer une copie &portable" "Button:   ?  " "$back" "$next" "$cancel"
}

ready_page="Static: L'installation peut commencer
Static: Traitement de texte Corvelle est maintenant prêt à être installé.\\r\\rCliquez sur \"Suite\" pour commencer l'installation. Cliquez sur \"Retour\" pour revoir ou modifier les options de l'installation.
Button: Installer pour &tous les utilisateurs de cet ordinateur
Button: Créer un raccourci &Bureau
$back
$next
$cancel"

# --- Steps on the wizard of PREFIX, WIZARD ------------------------------------------------------

info_value() { sed -n "s/^$1: //p" <<<"$2"; }

# check_page NAME EXPECTED: the wizard shows exactly these controls (in any order; the tab
# order is checked by itself).
check_page() {
  local actual
  actual=$(shown_controls "$prefix" "$wizard") || fail "cannot read the controls of the $1 page"
  actual=${actual//"$licence_text"/(the licence)}
  check_lines "the controls shown on the $1 page" "$(LC_ALL=C sort <<<"$actual")" "$(LC_ALL=C sort <<<"$2")"
}

# focused: the control with the keyboard focus, as "CLASS: TEXT" the way check_page names it;
# fails unless it lies in the wizard.
focused() {
  local info text
  info=$(ui_driver "$prefix" get-focus --window "$wizard") || fail "no control has the keyboard focus"
  [ "$(info_value root "$info")" = "$wizard" ] ||
    fail "the keyboard focus is outside the wizard: $(tr '\n' ' ' <<<"$info")"
  text=$(info_value text "$info")
  printf '%s: %s\n' "$(info_value class "$info")" "${text//"$licence_text"/(the licence)}"
}

# check_focus WHERE CONTROL: the control (as focused names it) has the keyboard focus.
check_focus() {
  local actual
  actual=$(focused) || exit 1
  [ "$actual" = "$2" ] || fail "$1 the keyboard focus is on \"$actual\", expected \"$2\""
}

press() {
  local result
  result=$(ui_driver "$prefix" press-key --window "$wizard" "$@") || fail "cannot press $*: $result"
  [ "$result" = "pressed: done" ] || fail "$* is still being handled: $result"
}

# check_tab_order PAGE KEY_OPTIONS CONTROL...: from the focus on the first CONTROL, each press
# of Tab (with KEY_OPTIONS, e.g. --shift) moves it to the next one, in that order.
check_tab_order() {
  local page=$1 options=$2 actual expected
  shift 2
  actual=$(focused) || exit 1
  expected=$(printf '%s\n' "$@")
  for _ in "${@:2}"; do
    press Tab ${options:+"$options"}
    actual+=$'\n'$(focused) || exit 1
  done
  check_lines "the focus from Tab${options:+ $options} on the $page page" "$actual" "$expected"
}

click() {
  ui_driver "$prefix" click --window "$wizard" --control-text "$1" --control-class Button >/dev/null ||
    fail "cannot click \"$1\""
}

# wait_for_question: waits until a message box with the setup's title is shown.
wait_for_question() {
  local deadline=$((SECONDS + 20)) box
  while [ "$SECONDS" -lt "$deadline" ]; do
    for box in $(ui_driver "$prefix" list-windows --title "$SETUP_TITLE" --class '#32770' | sed -n 's/^window: //p'); do
      ui_driver "$prefix" window-info --window "$box" | grep -qx 'shown: yes' && return 0
    done
  done
  fail "no cancel question within 20 seconds"
}

# answer_cancel_question ANSWER [FOCUS]: the cancel question is shown above a wizard that
# cannot be used meanwhile, and gets ANSWER. After No the wizard can be used again, with the
# keyboard focus back on FOCUS (as focused names it).
answer_cancel_question() {
  local answer=$1 focus_before=${2:-} box info
  wait_for_question
  info=$(ui_driver "$prefix" window-info --window "$wizard") || fail "the wizard is gone before the question"
  box=$(ui_driver "$prefix" message-box --title "$SETUP_TITLE" --answer "$answer" --timeout 20) ||
    fail "no cancel question that could be answered $answer; the driver saw: ${box:-nothing}"
  [ "$(info_value text "$box")" = "$confirm_cancel" ] || fail "the question says \"$(info_value text "$box")\""
  [ "$(info_value buttons "$box")" = "Yes No" ] ||
    fail "the question offers \"$(info_value buttons "$box")\", expected Yes No"
  [ "$(info_value enabled "$info")" = no ] || fail "the wizard can still be used while the cancel question is shown"
  [ "$answer" = No ] || return 0
  info=$(ui_driver "$prefix" window-info --window "$wizard") || fail "the wizard is gone after No"
  [ "$(info_value shown "$info")" = yes ] || fail "the wizard is hidden after No"
  [ "$(info_value enabled "$info")" = yes ] || fail "the wizard cannot be used after No"
  [ -z "$focus_before" ] || check_focus "after No to the cancel question" "$focus_before"
}

# check_window WIDTH HEIGHT: the wizard's title bar, size, place and owner window.
check_window() {
  local info owner owner_info
  info=$(ui_driver "$prefix" window-info --window "$wizard") || fail "cannot read the wizard window"
  local facts='^(title|client|border|title-bar|system-menu|minimize-box|maximize-box|shown|enabled):'
  check_lines "the wizard window" "$(grep -E "$facts" <<<"$info")" "title: $SETUP_TITLE
client: $1 $2
border: fixed
title-bar: yes
system-menu: yes
minimize-box: no
maximize-box: no
shown: yes
enabled: yes"
  # Centred on the screen to the pixel, give or take the half pixel of an odd difference.
  local offset
  read -r -a offset <<<"$(info_value centre-offset "$info")"
  [ "${offset[0]#-}" -le 1 ] && [ "${offset[1]#-}" -le 1 ] ||
    fail "the wizard is not centred on the screen: its centre lies ${offset[*]} pixels off"
  # Under Wine another program's icons cannot be read ("unknown"); an icon that is missing
  # where they can reads "no".
  [ "$(info_value big-icon "$info")" != no ] || fail "the wizard has no big icon"
  owner=$(info_value owner "$info")
  [ "$owner" != none ] || fail "the wizard has no owner window (no taskbar entry of its own)"
  owner_info=$(ui_driver "$prefix" window-info --window "$owner") || fail "cannot read the owner window"
  [ "$(info_value title "$owner_info")" = "$SETUP_TITLE" ] ||
    fail "the taskbar entry (the owner window) reads \"$(info_value title "$owner_info")\""
  [ "$(info_value shown "$owner_info")" = yes ] || fail "the owner window is hidden: no taskbar entry"
  [ "$(info_value big-icon "$owner_info")" != no ] || fail "the taskbar entry (the owner window) has no big icon"
}

# scaled FIGURE: a figure for a digit zero 13 pixels high at the digit height of the run,
# rounded to the nearest pixel as the window rounds it.
scaled() { echo $(( (2 * $1 * digit_height + 13) / 26 )); }

measure_digit() {
  digit_height=$(ui_driver "$prefix" digit-height | sed -n 's/^height: //p')
  [ -n "$digit_height" ] || fail "cannot measure the digit zero of the message font"
}

# --- 1. The pages and the keyboard at the usual resolution ---------------------------------------

new_prefix pages
prefix=$PREFIX
before=$(file_listing "$prefix")
destination=$(special_folder "$prefix" 38)\\Corvelle
measure_digit
start_setup "$prefix" 180 "$SETUP_EXE"
wizard=$(wizard_window "$prefix" 60) || fail "no wizard window within 60 seconds"
check_window "$(scaled 492)" "$(scaled 351)"

# The welcome page: Next has the focus; Tab goes round Next and Cancel; Escape asks.
check_page welcome "$welcome_page"
check_focus "on the welcome page" "$next"
check_tab_order welcome "" "$next" "$cancel" "$next"
check_tab_order welcome --shift "$next" "$cancel" "$next"
press Escape
answer_cancel_question No "$next"
check_page welcome "$welcome_page"

# Enter: the licence page, the focus in the licence; Tab leaves the licence; Escape asks there too.
press Return
check_page licence "$licence_page"
check_focus "on the licence page" "Edit: (the licence)"
accept="J'&accepte l'Accord de licence ci-dessus dans son intégralité"
check_tab_order licence "" "Edit: (the licence)" "Button: $accept" "$back" "$next" "$cancel" "Edit: (the licence)"
[ "$(ui_driver "$prefix" is-checked --window "$wizard" --control-text "$accept")" = "checked: yes" ] ||
  fail "the licence box is not ticked"
press Escape
answer_cancel_question No "Edit: (the licence)"

# Alt+S (Suite): the destination page, the focus in the destination box; Enter there goes on.
press S --alt
check_page destination "$(destination_page "$destination")"
check_focus "on the destination page" "Edit: $destination"
check_tab_order destination "" "Edit: $destination" "Button: Parcourir..." "Button: Installer une copie &portable" \
  "Button:   ?  " "$back" "$next" "$cancel" "Edit: $destination"
check_tab_order destination --shift "Edit: $destination" "$cancel" "$next"
press Tab
press Tab
check_focus "on the destination page, after Tab from Next and Cancel," "Edit: $destination"
press Return

# The ready page: Next has the focus, and Tab goes from Next to Cancel, then the page's boxes.
check_page ready "$ready_page"
check_focus "on the ready page" "$next"
check_tab_order ready "" "$next" "$cancel" "Button: Installer pour &tous les utilisateurs de cet ordinateur" \
  "Button: Créer un raccourci &Bureau" "$back" "$next"

# Back again: Alt+R (Retour), then the Back button, to the welcome page, which has no Back.
press R --alt
check_page destination "$(destination_page "$destination")"
click "< &Retour"
check_page licence "$licence_page"
click "< &Retour"
check_page welcome "$welcome_page"

# The close box asks; No keeps the window, Yes ends the run.
ui_driver "$prefix" close --window "$wizard" >/dev/null || fail "cannot use the close box"
answer_cancel_question No
check_page welcome "$welcome_page"
ui_driver "$prefix" close --window "$wizard" >/dev/null || fail "cannot use the close box"
answer_cancel_question Yes
wait_setup
[ "$RUN_STATUS" -eq 0 ] || fail "exit code $RUN_STATUS after Yes to the cancel question, expected 0"
[ ! -e "$(linux_path "$prefix" "$destination")" ] || fail "the program folder $destination exists"
[ ! -e "$(linux_path "$prefix" 'C:\ProgramData\Corvelle')" ] || fail "the data folder C:\\ProgramData\\Corvelle exists"
check_no_registry "$prefix"
after=$(file_listing "$prefix")
check_lines "the files of drive C after cancelling" "$after" "$before"

# --- 2. At 144 dots per inch the window grows with its font ---------------------------------------

new_prefix large_font
prefix=$PREFIX
HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 60 "$WINE64" \
  reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "cannot set 144 dots per inch"
measure_digit
[ "$digit_height" -gt 13 ] ||
  fail "at 144 dots per inch the digit zero is $digit_height pixels high, expected more than 13"
start_setup "$prefix" 120 "$SETUP_EXE"
wizard=$(wizard_window "$prefix" 60) || fail "no wizard window within 60 seconds at 144 dots per inch"
check_window "$(scaled 492)" "$(scaled 351)"
check_page welcome "$welcome_page"
ui_driver "$prefix" close --window "$wizard" >/dev/null || fail "cannot use the close box"
answer_cancel_question Yes
wait_setup
[ "$RUN_STATUS" -eq 0 ] || fail "exit code $RUN_STATUS after Yes at 144 dots per inch, expected 0"

echo "PASS [$TEST_NAME]: title bar, owner window, pages 0 to 3 and back, keyboard, close box;" \
  "scaled by a digit of $digit_height pixels at 144 dots per inch"
