#!/usr/bin/env bash
# A first silent installation writes the word processor and its licence into the program-files
# folder, the templates and snippets into the shared data folder, both logs, the install stamp
# and the common data file, the shortcuts for all users, the settings and the uninstall entry,
# nothing else, and ends with exit code 0.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

new_prefix fresh
prefix=$PREFIX
dest=$(special_folder "$prefix" 38)\\Corvelle
root=$(special_folder "$prefix" 35)\\Corvelle
start_menu_link=$(special_folder "$prefix" 23)\\$PRODUCT_NAME.lnk
desktop_link=$(special_folder "$prefix" 25)\\$PRODUCT_NAME.lnk
dest_levels=$(missing_levels "$prefix" "$dest")
root_levels=$(missing_levels "$prefix" "$root")
[ "$root_levels" = "$root\\" ] || fail "the template prefix should hold the shared data folder but not $root"
before=$(drive_paths "$prefix")

run_setup "$prefix" 120 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 0 ] || fail "exit code $RUN_STATUS, expected 0"

check_payload_files "$prefix" "$dest" "$root\\Public"
check_install_log "$prefix" "$dest" \
  "$(first_install_log "$root" "$dest" "$dest_levels" "$start_menu_link" "$desktop_link")"
check_stamp_files "$prefix" "$root"
check_update_log "$prefix" "$root"
check_shortcuts "$prefix" "$dest" "$start_menu_link" "$desktop_link"
check_installed_registry "$prefix" "$dest"
check_added "$prefix" "$before" "$(installed_paths "$dest" "$root")
$dest_levels
$root_levels
$start_menu_link
$desktop_link"
echo "PASS [$TEST_NAME]: exit code 0; program, $TEMPLATE_COUNT templates, $SNIPPET_COUNT snippets, logs, stamps," \
  "shortcuts and registry as expected"
