#!/usr/bin/env bash
# The destination switch chooses where the program goes: the files, Install.log, the settings,
# the uninstall entry and the shortcuts all name that folder; of two switches the first wins;
# the switch may come before or after /S, be written -d, and end in a backslash; the
# program-files folder itself gets the product folder added.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

# destination_case NAME DESTINATION ARGUMENT...: a silent run with these arguments installs into
# DESTINATION, and nowhere else.
destination_case() {
  local name=$1 dest=$2 prefix root links levels before
  shift 2
  new_prefix "$name"
  prefix=$PREFIX
  root=$(special_folder "$prefix" 35)\\Corvelle
  links=("$(special_folder "$prefix" 23)\\$PRODUCT_NAME.lnk" "$(special_folder "$prefix" 25)\\$PRODUCT_NAME.lnk")
  levels=$(missing_levels "$prefix" "$dest")
  before=$(drive_paths "$prefix")

  run_setup "$prefix" 120 "$SETUP_EXE" "$@"
  [ "$RUN_STATUS" -eq 0 ] || fail "$name: exit code $RUN_STATUS, expected 0"
  check_payload_files "$prefix" "$dest" "$root\\Public"
  check_install_log "$prefix" "$dest" "$(first_install_log "$root" "$dest" "$levels" "${links[@]}")"
  check_installed_registry "$prefix" "$dest"
  check_shortcuts "$prefix" "$dest" "${links[@]}"
  # Nothing goes to the default folder or to the second destination.
  check_added "$prefix" "$before" "$(installed_paths "$dest" "$root")
$levels
$root\\
${links[0]}
${links[1]}"
  echo "PASS [$TEST_NAME]: $name: installed into $dest ($*)"
}

destination_case accents 'C:\Mes programmes\Éditeur Corvelle' /S '/DC:\Mes programmes\Éditeur Corvelle'
destination_case first_switch_wins 'C:\Premier\Corvelle' '/DC:\Premier\Corvelle' /S '/DC:\Second\Corvelle'
destination_case minus_d_trailing_backslash 'C:\Outils\Corvelle' /S '-dC:\Outils\Corvelle\'
destination_case program_files_itself 'C:\Program Files\Corvelle' /S '/DC:\Program Files'
