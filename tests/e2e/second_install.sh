#!/usr/bin/env bash
# A second silent installation over the first is an update: it writes every file again (also
# templates and snippets that the user changed or removed), keeps Install.log's earlier lines
# first and adds only lines not there yet, replaces Update.log's entries by its own, renews the
# stamps, and follows the destination and the choices remembered in the registry.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

# stamp_value PREFIX FILE OFFSET: the date-time value that a stamp file holds at that offset.
stamp_value() {
  od -An -tf8 -j "$3" -N8 "$(linux_path "$1" "$2")" | tr -d ' '
}

# Case 1: the same installation twice, after the user edited a template, removed a snippet and
# changed the licence text (dated as the payload's, so only a forced write replaces it).
new_prefix again
prefix=$PREFIX
dest=$(special_folder "$prefix" 38)\\Corvelle
root=$(special_folder "$prefix" 35)\\Corvelle
links=("$(special_folder "$prefix" 23)\\$PRODUCT_NAME.lnk" "$(special_folder "$prefix" 25)\\$PRODUCT_NAME.lnk")
run_setup "$prefix" 120 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 0 ] || fail "again: first run: exit code $RUN_STATUS, expected 0"
cp "$(linux_path "$prefix" "$dest\\Install.log")" "$TEST_DIR/first-Install.log"
first_stamp=$(stamp_value "$prefix" "$root\\Hidden\\install_stamp" 0)
first_common=$(stamp_value "$prefix" "$root\\cwp_common.dat" 8)

edited=$(linux_path "$prefix" "$root\\Public\\Modèles de document\\Divers\\Conte.rtf")
echo "Il était une fois, revu par l'utilisateur." >>"$edited"
rm "$(linux_path "$prefix" "$root\\Public\\Collections d'inserts\\Citations\\Proverbes français.txt")"
licence=$(linux_path "$prefix" "$dest\\Licence.txt")
licence_time=$(stat -c %Y "$licence")
echo "Licence modifiée" >"$licence"
touch -d "@$licence_time" "$licence"

run_setup "$prefix" 120 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 0 ] || fail "again: second run: exit code $RUN_STATUS, expected 0"
check_payload_files "$prefix" "$dest" "$root\\Public"
# Every line of the second run is already there: the file stays as the first run left it.
log=$(linux_path "$prefix" "$dest\\Install.log")
cmp -s "$TEST_DIR/first-Install.log" "$log" || {
  diff "$TEST_DIR/first-Install.log" "$log" >&2 || true
  fail "again: the second run changed Install.log"
}
duplicates=$(text_lines "$log" | sort -f | uniq -di)
[ -z "$duplicates" ] || fail "again: Install.log repeats a line: $duplicates"
check_stamp_files "$prefix" "$root"
check_update_log "$prefix" "$root"
second_stamp=$(stamp_value "$prefix" "$root\\Hidden\\install_stamp" 0)
second_common=$(stamp_value "$prefix" "$root\\cwp_common.dat" 8)
awk -v a="$first_stamp" -v b="$second_stamp" -v c="$first_common" -v d="$second_common" \
  'BEGIN { exit !(b > a && d > c) }' ||
  fail "again: stamps not renewed: install_stamp $first_stamp -> $second_stamp," \
    "cwp_common.dat $first_common -> $second_common"
check_shortcuts "$prefix" "$dest" "${links[@]}"
check_installed_registry "$prefix" "$dest"
echo "PASS [$TEST_NAME]: again: files rewritten, Install.log unchanged, Update.log and stamps renewed"

# Case 2: the first installation went elsewhere; the choices stored since then (current user
# only, no desktop shortcut, no launch) and the remembered destination drive the second run.
new_prefix remembered
prefix=$PREFIX
dest='C:\Outils\Corvelle'
root=$(special_folder "$prefix" 35)\\Corvelle
program_files=$(special_folder "$prefix" 38)
user_link=$(special_folder "$prefix" 2)\\$PRODUCT_NAME.lnk
links=("$(special_folder "$prefix" 23)\\$PRODUCT_NAME.lnk" "$(special_folder "$prefix" 25)\\$PRODUCT_NAME.lnk")
first_log=$(first_install_log "$root" "$dest" "$(missing_levels "$prefix" "$dest")" "${links[@]}")
run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$dest"
[ "$RUN_STATUS" -eq 0 ] || fail "remembered: first run: exit code $RUN_STATUS, expected 0"
check_install_log "$prefix" "$dest" "$first_log"
for flag in INSTALLTOALL DSKSHORTCUT LAUNCH; do
  HOME=$prefix/.home WINEPREFIX=$prefix timeout 60 "$WINE64" reg add "$SETTINGS_KEY" /v $flag /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || fail "remembered: cannot store $flag"
done
before=$(drive_paths "$prefix")

run_setup "$prefix" 120 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 0 ] || fail "remembered: second run: exit code $RUN_STATUS, expected 0"
check_payload_files "$prefix" "$dest" "$root\\Public"
[ ! -e "$(linux_path "$prefix" "$program_files\\Corvelle")" ] ||
  fail "remembered: the second run installed into the program-files folder instead of $dest"
# The first run's lines stay first; the current user's Start-menu shortcut is the one new line.
check_install_log "$prefix" "$dest" "$first_log
File Copy: $user_link"
check_update_log "$prefix" "$root"
# The all-users shortcuts are replaced by the current user's Start-menu shortcut alone.
check_shortcuts "$prefix" "$dest" "$user_link"
check_installed_registry "$prefix" "$dest" "0 0 0"
check_added "$prefix" "$before" "$user_link"
echo "PASS [$TEST_NAME]: remembered: destination and choices of the registry followed"
