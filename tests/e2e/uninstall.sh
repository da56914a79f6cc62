#!/usr/bin/env bash
# The silent uninstallation, "cwp.exe -ui /S": it removes what the installation wrote and keeps
# the user's documents and edited templates (exit code 0); it removes nothing while the word
# processor runs (1); a line of Install.log naming a file outside the installation's folders is
# skipped and reported (2); of two installations, the registered one takes what both share with
# it, while the other leaves that to the registered one; a portable copy is left whole (2);
# without Install.log only the registry entries go (2); without a private folder for its
# temporary copy the installed program removes all but itself (2).
source "$(dirname "$0")/lib.sh"
# An edited template is told from an installed one by its date against the install stamp: the
# uninstaller and the test share one time zone.
export TZ=Europe/Paris

begin_case() { begin_uninstall_case "$1"; }

# install [ARGS...]: a silent installation, which must succeed.
install() {
  run_setup "$prefix" 120 "$SETUP_EXE" /S "$@"
  [ "$RUN_STATUS" -eq 0 ] || case_fail "setup.exe /S $*: exit code $RUN_STATUS, expected 0"
}

# uninstall PROGRAM EXIT_CODE [ARGS...]: "PROGRAM -ui /S ARGS" ends with that exit code.
uninstall() {
  local expected=$2 command=("$1" -ui /S "${@:3}")
  run_setup "$prefix" 60 "${command[@]}"
  [ "$RUN_STATUS" -eq "$expected" ] || case_fail "${command[*]}: exit code $RUN_STATUS, expected $expected"
}

# windows_file LINUX_PATH: a file of the test folder as Windows names it (drive Z:).
windows_file() {
  printf 'Z:%s\n' "${1//\//\\}"
}

# --- 1. User documents and an edited template stay; everything else goes ----------------------

begin_case kept
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
install
document=$dest\\'Mon document.txt'
letter='Public\Modèles de document\Courrier\Ma lettre.rtf'
edited='Public\Modèles de document\Divers\Conte.rtf'
printf 'Liste des choses à faire\r\n' >"$(linux_path "$prefix" "$document")"
printf '{\\rtf1 Madame, Monsieur,}\r\n' >"$(linux_path "$prefix" "$root\\$letter")"
# The user edits a template some seconds after the installation: later than its stamp, and
# than the two seconds allowed for coarse file dates.
sleep 3
printf "{\\\\rtf1 Il était une fois, revu par l'utilisateur.}\r\n" >"$(linux_path "$prefix" "$root\\$edited")"
for file in "$document" "$root\\$letter" "$root\\$edited"; do
  cp "$(linux_path "$prefix" "$file")" "$TEST_DIR/kept-$(basename "${file//\\//}")"
done

uninstall "$dest\\cwp.exe" 0
wait_prefix_end "$prefix"
check_copy_left_for_restart "$prefix"
# The two folders stay, and the folders on the way to the user's files; nothing else.
check_left "$prefix" "$before" "$dest_levels
$root_levels
$document
$(tree_paths "$root" "$letter" "$edited")"
for file in "$document" "$root\\$letter" "$root\\$edited"; do
  cmp -s "$TEST_DIR/kept-$(basename "${file//\\//}")" "$(linux_path "$prefix" "$file")" ||
    case_fail "$file was changed"
done
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: exit code 0; the document, the user's file among the templates and the" \
  "edited template kept with their folders; no other file, no shortcut, no registry key"

# --- 2. A plain installation: nothing of it stays ------------------------------------------------

begin_case plain
install
uninstall "$dest\\cwp.exe" 0
wait_prefix_end "$prefix"
check_copy_left_for_restart "$prefix"
check_left "$prefix" "$before" ""
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: exit code 0; $dest and $root gone, drive C as before the installation"

# --- 3. The word processor running: nothing is removed -------------------------------------------

begin_case running
install
start_setup "$prefix" 120 "$dest\\cwp.exe"
word_processor=$SETUP_PID
ui_driver "$prefix" wait-window --title "$PRODUCT_NAME" --class TCorvelleMainWindow --timeout 60 >/dev/null ||
  case_fail "the word processor's window did not appear"
files=$(file_listing "$prefix")
registry=$(product_registry "$prefix")
uninstall "$dest\\cwp.exe" 1
check_lines "$case_name: the files of drive C" "$(file_listing "$prefix")" "$files"
check_lines "$case_name: the registry keys" "$(product_registry "$prefix")" "$registry"
kill -0 "$word_processor" 2>/dev/null || case_fail "the word processor did not keep running"
# The word processor has done its part: it ends with the prefix's server.
WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
wait "$word_processor" 2>/dev/null || true
echo "PASS [$TEST_NAME]: $case_name: exit code 1 beside the running word processor; no file, no key changed"

# --- 4. Install.log names a file outside the installation's folders -----------------------------

begin_case damaged_log
install
victim='C:\outside\victim.txt'
mkdir -p "$(dirname "$(linux_path "$prefix" "$victim")")"
printf 'Ne pas supprimer\r\n' >"$(linux_path "$prefix" "$victim")"
printf 'File Copy: %s\r\n' "$victim" >>"$(linux_path "$prefix" "$dest\\Install.log")"
log=$TEST_DIR/damaged_log.log
rm -f "$log"
uninstall "$dest\\cwp.exe" 2 "/LOG=$(windows_file "$log")"
wait_prefix_end "$prefix"
[ "$(cat "$(linux_path "$prefix" "$victim")")" = $'Ne pas supprimer\r' ] || case_fail "$victim was changed or removed"
grep -qF "Skipped, outside the installation's folders: $victim" "$log" || {
  cat "$log" >&2
  case_fail "the diagnostic log does not name the skipped line $victim"
}
check_left "$prefix" "$before" "C:\\outside\\
$victim"
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: exit code 2; $victim kept and named in the diagnostic log, the rest removed"

# --- 5. Two installations: the registered one, the later, shares the rest with the other --------
# The installation into the default folder, then one into another folder, which the uninstall
# entry names from then on; the shortcuts, the public files, the data files and the registry
# entries are the same for both.

# two_installations: both installations; checks that the registered silent command is the
# second one's.
second='C:\Autre\Corvelle'
two_installations() {
  local command
  install
  install "/D$second"
  command=$(registry_values "$prefix" "$UNINSTALL_KEY" | sed -n 's/^QuietUninstallString=sz://p')
  [ "$command" = "\"$second\\cwp.exe\" -ui /S" ] || case_fail "the registered silent command is \"$command\""
}

# The registered one first: everything goes but the first folder's own files; then the first.
begin_case registered_first
two_installations
uninstall "$second\\cwp.exe" 0
wait_prefix_end "$prefix"
check_left "$prefix" "$before" "$dest\\
$(tree_paths "$dest" cwp.exe Licence.txt Install.log)"
check_no_registry "$prefix"
uninstall "$dest\\cwp.exe" 0
wait_prefix_end "$prefix"
check_left "$prefix" "$before" ""
echo "PASS [$TEST_NAME]: $case_name: the registered installation removed with everything shared (exit code 0)," \
  "the first folder's cwp.exe, Licence.txt and Install.log kept; then those removed too (exit code 0)"

# The first, superseded one first: only its own folder goes; the registered one keeps the rest.
begin_case superseded_first
two_installations
files=$(drive_paths "$prefix")
registry=$(product_registry "$prefix")
uninstall "$dest\\cwp.exe" 0
wait_prefix_end "$prefix"
own=$(printf '%s\n' "$dest\\" "$(tree_paths "$dest" cwp.exe Licence.txt Install.log)" | LC_ALL=C sort)
check_lines "$case_name: the files and folders of drive C" "$(drive_paths "$prefix" | without_copies)" \
  "$(LC_ALL=C comm -23 <(printf '%s\n' "$files") <(printf '%s\n' "$own"))"
check_lines "$case_name: the registry keys" "$(product_registry "$prefix")" "$registry"
uninstall "$second\\cwp.exe" 0
wait_prefix_end "$prefix"
check_left "$prefix" "$before" ""
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: the superseded installation's own folder removed, shortcuts, templates" \
  "and registry kept for the registered one (exit code 0); then that one removed with all the rest (exit code 0)"

# --- 6. A portable copy: nothing is removed ------------------------------------------------------
# A portable copy that the setup made beside a regular installation, whose files and registry
# entries stay too; and an installed folder that the user made portable by adding Corvelle.ini,
# whose Install.log is not followed. The uninstaller ends before it makes its temporary copy.

for kind in portable_copy made_portable; do
  begin_case "$kind"
  install
  case $kind in
    portable_copy) portable='C:\Portable\Corvelle' ;;
    made_portable) portable=$dest ;;
  esac
  mkdir -p "$(linux_path "$prefix" "$portable")"
  printf '[Affichage]\r\nZoom=120\r\n' >"$(linux_path "$prefix" "$portable\\Corvelle.ini")"
  [ "$kind" = made_portable ] || install "/D$portable"
  [ -f "$(linux_path "$prefix" "$portable\\cwp.exe")" ] || case_fail "no portable copy in $portable"
  files=$(file_listing "$prefix")
  registry=$(product_registry "$prefix")
  uninstall "$portable\\cwp.exe" 2
  wait_prefix_end "$prefix"
  check_lines "$case_name: the files of drive C" "$(file_listing "$prefix")" "$files"
  check_lines "$case_name: the registry keys" "$(product_registry "$prefix")" "$registry"
  echo "PASS [$TEST_NAME]: $case_name: exit code 2; the portable copy in $portable and the installation untouched"
done

# --- 7. Install.log deleted: only the registry entries go ------------------------------------------

begin_case no_install_log
install
rm "$(linux_path "$prefix" "$dest\\Install.log")"
files=$(file_listing "$prefix")
uninstall "$dest\\cwp.exe" 2
wait_prefix_end "$prefix"
check_lines "$case_name: the files of drive C" "$(file_listing "$prefix" | without_copies)" "$files"
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: exit code 2; both registry keys removed, no file touched"

# --- 8. No private folder for the temporary copy: the installed program removes what it can -----
# The system's temporary folder is a file here, so no folder can be made in it. The copy never
# goes to a weaker place (the user's temporary folder, say): the installed program removes the
# installation itself, all but its own file, which Windows does not let go while it runs, and
# the folder holding it (exit code 2, the reason in the diagnostic log).

begin_case no_private_folder
install
system_temp=$prefix/drive_c/windows/temp
rm -rf "$system_temp"
printf 'not a folder\r\n' >"$system_temp"
log=$TEST_DIR/no_private_folder.log
rm -f "$log"
uninstall "$dest\\cwp.exe" 2 "/LOG=$(windows_file "$log")"
wait_prefix_end "$prefix"
[ -z "$(copy_folders "$prefix")" ] || case_fail "a temporary copy was made: $(copy_folders "$prefix")"
for line in "No private folder for the temporary copy in C:\\windows\\Temp\\: " "Not removed: $dest\\cwp.exe: " \
  "Exit code 2: "; do
  grep -qiF "$line" "$log" || {
    cat "$log" >&2
    case_fail "the diagnostic log has no line \"$line...\""
  }
done
! grep -qF 'Removal handed to the temporary copy' "$log" || case_fail "the diagnostic log names a temporary copy"
check_left "$prefix" "$before" "$dest\\
$dest\\cwp.exe"
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: no temporary copy anywhere; exit code 2, everything removed but the running" \
  "$dest\\cwp.exe, the diagnostic log says why"
