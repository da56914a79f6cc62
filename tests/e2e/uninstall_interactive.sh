#!/usr/bin/env bash
# The uninstallation as a user starts it from the list of installed programs, "cwp.exe -ui": it
# asks first; No leaves everything as it was (exit code 2); Yes removes the installation and
# then says so (exit code 0), adding that the user's documents were kept when some were.
source "$(dirname "$0")/lib.sh"
: "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"

# The messages as the driver prints them (a CR as \r).
question="Voulez-vous supprimer le traitement de texte Corvelle et ses modèles de votre ordinateur ?\\r\\r"
question+="Vos documents et les modèles que vous avez modifiés seront conservés."
done_message="Le traitement de texte Corvelle a été supprimé de votre ordinateur."
kept_note="Vos documents et les modèles que vous avez modifiés ont été conservés."

# begin_case NAME: a fresh prefix with a silent installation in the default folders; before is
# what drive C held before the installation.
begin_case() {
  begin_uninstall_case "$1"
  run_setup "$prefix" 120 "$SETUP_EXE" /S
  [ "$RUN_STATUS" -eq 0 ] || case_fail "setup.exe /S: exit code $RUN_STATUS, expected 0"
}


# answer_box WHAT TEXT BUTTONS ANSWER: a message box titled with the product's name says TEXT
# with BUTTONS, and gets ANSWER.
answer_box() {
  local reply
  reply=$(ui_driver "$prefix" message-box --title "$PRODUCT_NAME" --answer "$4" --timeout 30) ||
    case_fail "the $1 could not be answered $4$(setup_running || echo ', the uninstaller has ended');" \
      "the driver saw: ${reply:-nothing}"
  [ "$(sed -n 's/^text: //p' <<<"$reply")" = "$2" ] ||
    case_fail "the $1 says \"$(sed -n 's/^text: //p' <<<"$reply")\", expected \"$2\""
  [ "$(sed -n 's/^buttons: //p' <<<"$reply")" = "$3" ] ||
    case_fail "the $1 offers \"$(sed -n 's/^buttons: //p' <<<"$reply")\", expected \"$3\""
}

# end_run CODE: the uninstaller ends by itself, with exit code CODE.
end_run() {
  wait_setup
  [ "$RUN_STATUS" -eq "$1" ] || case_fail "exit code $RUN_STATUS, expected $1"
}

# --- 1. No: nothing changes ------------------------------------------------------------------

begin_case no
files=$(file_listing "$prefix")
registry=$(product_registry "$prefix")
# After No the uninstaller ends at once; one that went on would wait at its final message.
start_setup "$prefix" 30 "$dest\\cwp.exe" -ui
answer_box question "$question" "Yes No" No
end_run 2
wait_prefix_end "$prefix"
# No temporary copy either.
check_lines "$case_name: the files of drive C" "$(file_listing "$prefix")" "$files"
check_lines "$case_name: the registry keys" "$(product_registry "$prefix")" "$registry"
echo "PASS [$TEST_NAME]: $case_name: the question asked; exit code 2, no file and no key changed"

# --- 2. Yes: everything goes, then the final message --------------------------------------------

begin_case yes
start_setup "$prefix" 120 "$dest\\cwp.exe" -ui
answer_box question "$question" "Yes No" Yes
answer_box "final message" "$done_message" OK OK
end_run 0
wait_prefix_end "$prefix"
check_copy_left_for_restart "$prefix"
check_left "$prefix" "$before" ""
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: the question and the final message; exit code 0, drive C as before the" \
  "installation, no registry key"

# --- 3. Yes with a document of the user: the final message says it was kept --------------------
# The document lies among the templates, or in the program's folder; either folder stays, and
# the final message tells why.

for place in templates program; do
  begin_case "yes_document_$place"
  # What stays: the document and the folders on its way.
  case $place in
    templates)
      document=$root\\'Public\Modèles de document\Courrier\Ma lettre.rtf'
      kept=$(printf '%s\n' "$root\\" "$(tree_paths "$root" "${document#"$root\\"}")")
      ;;
    program)
      document=$dest\\'Mon document.txt'
      kept=$(printf '%s\n' "$dest\\" "$document")
      ;;
  esac
  printf 'Liste des choses à faire\r\n' >"$(linux_path "$prefix" "$document")"
  start_setup "$prefix" 120 "$dest\\cwp.exe" -ui
  answer_box question "$question" "Yes No" Yes
  answer_box "final message" "$done_message\\r\\r$kept_note" OK OK
  end_run 0
  wait_prefix_end "$prefix"
  check_left "$prefix" "$before" "$kept"
  echo "PASS [$TEST_NAME]: $case_name: the final message tells that $document was kept; exit code 0"
done
