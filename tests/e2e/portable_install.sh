#!/usr/bin/env bash
# A destination that holds Corvelle.ini gets a portable copy: the program, the templates, the
# snippets and the common data file all go into that one folder; Corvelle.ini keeps its
# content; nothing else is written: no Install.log, no Update.log, no install stamp, no shared
# data folder, no shortcuts, no registry keys. Over an existing copy, files already there are
# kept, except program files whose date differs from the payload's.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris
dest='C:\Portable\Corvelle'

# portable_folder PREFIX: makes the destination with a Corvelle.ini of the user's own and keeps a
# copy of that file in TEST_DIR/Corvelle.ini.
portable_folder() {
  local folder
  folder=$(linux_path "$1" "$dest")
  mkdir -p "$folder"
  printf '[Affichage]\r\nZoom=120\r\nRègle=1\r\n' >"$folder/Corvelle.ini"
  cp "$folder/Corvelle.ini" "$TEST_DIR/Corvelle.ini"
}

# check_portable_outcome PREFIX BEFORE: Corvelle.ini unchanged, the common data file in the
# destination, only the payload's files and folders added there, no registry keys.
check_portable_outcome() {
  local prefix=$1 before=$2 name
  local -a names
  cmp -s "$TEST_DIR/Corvelle.ini" "$(linux_path "$prefix" "$dest\\Corvelle.ini")" || fail "$3: Corvelle.ini was changed"
  check_common_data "$(linux_path "$prefix" "$dest\\cwp_common.dat")"
  mapfile -t names < <(payload_records | cut -f1)
  local expected
  expected=$(tree_paths "$dest" cwp_common.dat "${names[@]}")
  # Files the folder held already are not "added".
  expected=$(LC_ALL=C comm -23 <(printf '%s\n' "$expected") <(printf '%s\n' "$before"))
  check_added "$prefix" "$before" "$expected"
  check_no_registry "$prefix"
}

# Case 1: a new portable copy.
new_prefix new_copy
prefix=$PREFIX
portable_folder "$prefix"
before=$(drive_paths "$prefix")
run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$dest"
[ "$RUN_STATUS" -eq 0 ] || fail "new copy: exit code $RUN_STATUS, expected 0"
check_payload_files "$prefix" "$dest" "$dest"
check_portable_outcome "$prefix" "$before" "new copy"
echo "PASS [$TEST_NAME]: new copy: everything in $dest, Corvelle.ini kept, no logs, stamps, shortcuts or registry"

# Case 2: an existing copy. The user edited a template and a snippet; the licence text differs
# but carries the payload's date (kept); cwp.exe is an older build with another date (replaced).
new_prefix existing_copy
prefix=$PREFIX
portable_folder "$prefix"
declare -A kept=(
  ['Licence.txt']="Licence d'une version antérieure"
  ['Modèles de document\Divers\Conte.rtf']="{\\rtf1 Il était une fois, revu par l'utilisateur.}"
  ["Collections d'inserts\\Citations\\Proverbes français.txt"]="Qui vivra verra."
)
while IFS=$'\t' read -r name source time; do
  file=$(linux_path "$prefix" "$dest\\$name")
  if [ -n "${kept[$name]+set}" ]; then
    mkdir -p "$(dirname "$file")"
    printf '%s\r\n' "${kept[$name]}" >"$file"
    touch -d "@$(expected_mtime "$time")" "$file"
  elif [ "$name" = cwp.exe ]; then
    echo "ancienne version" >"$file"
    touch -d "@$(expected_mtime "2024-01-15 08:00:00")" "$file"
  fi
done < <(payload_records)
before=$(drive_paths "$prefix")
run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$dest"
[ "$RUN_STATUS" -eq 0 ] || fail "existing copy: exit code $RUN_STATUS, expected 0"
while IFS=$'\t' read -r name source time; do
  file=$(linux_path "$prefix" "$dest\\$name")
  if [ -n "${kept[$name]+set}" ]; then
    [ "$(cat "$file")" = "${kept[$name]}"$'\r' ] || fail "existing copy: $name was overwritten"
  else
    cmp -s "$source" "$file" || fail "existing copy: $name differs from its source"
    [ "$(stat -c %Y "$file")" = "$(expected_mtime "$time")" ] || fail "existing copy: $name is not dated $time"
  fi
done < <(payload_records)
check_portable_outcome "$prefix" "$before" "existing copy"
echo "PASS [$TEST_NAME]: existing copy: older cwp.exe replaced, edited licence, template and snippet kept"
