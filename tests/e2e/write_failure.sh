#!/usr/bin/env bash
# A payload file that cannot be written (a folder of that name stands in its place) ends a silent
# installation with exit code 2: the files planned before it are written, none after it, the
# installation is not completed (no common data file, no Update.log, no shortcuts), but the
# settings, the uninstall entry and Install.log are saved, Install.log holding the lines of what
# was done.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

# failure_case NAME BLOCKED WRITTEN: the file BLOCKED (a payload name) cannot be written; the
# payload files WRITTEN (names, one per line, in payload order) are written before it.
failure_case() {
  local name=$1 blocked=$2 written=$3 prefix dest root folder file before made record source time log_lines
  new_prefix "$name"
  prefix=$PREFIX
  dest=$(special_folder "$prefix" 38)\\Corvelle
  root=$(special_folder "$prefix" 35)\\Corvelle
  case $blocked in cwp.exe | Licence.txt) folder=$dest ;; *) folder=$root\\Public ;; esac
  mkdir -p "$(linux_path "$prefix" "$folder\\$blocked")"
  before=$(drive_paths "$prefix")
  # The folders made before the failure: the public and hidden data folders (with the data
  # root), then the destination, each level only when it was missing.
  made=$({ missing_levels "$prefix" "$root\\Public"; missing_levels "$prefix" "$root\\Hidden"
    missing_levels "$prefix" "$dest"; } | awk '!seen[$0]++')
  log_lines=$(sed -e '/^$/d' -e 's/^/Made Dir: /' <<<"$made")

  run_setup "$prefix" 120 "$SETUP_EXE" /S
  [ "$RUN_STATUS" -eq 2 ] || fail "$name: exit code $RUN_STATUS, expected 2"

  local -a added=("Hidden\\install_stamp")
  while IFS=$'\t' read -r record source time; do
    case $record in cwp.exe | Licence.txt) folder=$dest ;; *) folder=$root\\Public ;; esac
    file=$(linux_path "$prefix" "$folder\\$record")
    if grep -q -x -F "$record" <<<"$written"; then
      cmp -s "$source" "$file" || fail "$name: $folder\\$record was not written"
      case $record in
        cwp.exe | Licence.txt) log_lines+=$'\n'"File Copy: $folder\\$record" ;;
        *) added+=("Public\\$record") ;;
      esac
    elif [ "$record" != "$blocked" ]; then
      [ ! -e "$file" ] || fail "$name: $folder\\$record was written after the failure"
    fi
  done < <(payload_records)
  check_install_log "$prefix" "$dest" "$log_lines"
  check_installed_registry "$prefix" "$dest"
  check_lines "the shortcuts" "$(shortcut_files "$prefix")" ""
  # Beside the written files: the folders made, Install.log and the install stamp, taken before
  # the first file is written; no cwp_common.dat, no Update.log.
  local expected
  expected=$(printf '%s\n' "$made" "$dest\\Install.log"
    tree_paths "$root" "${added[@]}"
    while IFS= read -r record; do
      case $record in cwp.exe | Licence.txt) printf '%s\\%s\n' "$dest" "$record" ;; esac
    done <<<"$written")
  check_added "$prefix" "$before" "$expected"
  echo "PASS [$TEST_NAME]: $name: exit code 2, stopped at $blocked, settings and Install.log saved"
}

failure_case licence Licence.txt cwp.exe
failure_case first_template 'Modèles de document\Courrier\Lettre personnelle.rtf' "cwp.exe
Licence.txt"
