#!/usr/bin/env bash
# Hostile and odd input: huge and unusual command lines, destinations that Windows cannot or
# should not hold, and payloads whose record names try to leave their folder. Every silent run
# ends within its time limit with the exit code of the program's rules (0 finished, 2 a file
# could not be written or the payload is damaged) and writes nothing on drive C outside the
# destination (and the folders made for it), the data root C:\ProgramData\Corvelle and, after a
# finished installation, its two shortcuts. The registry may change.
#
# What each case gives under Wine 8 ("-": no program file written):
#
#   Case                     Arguments after /S                      Exit  Program files in
#   -----------------------  --------------------------------------  ----  ------------------------------
#   huge_parameter           one parameter, command line of 32,000      0  C:\Program Files\Corvelle
#   many_parameters          3,200 parameters, command line of 32,000   0  C:\Program Files\Corvelle
#   long_parameter           one parameter of 300 characters            0  C:\Program Files\Corvelle
#   odd_parameters           a"b, a tab, accents, U+1F600                0  C:\Program Files\Corvelle
#   non_bmp_destination      /DC:\Outils\Corvelle U+1F600                0  C:\Outils\Corvelle U+1F600
#   destination_300          /DC:\Corvelle-long\... (300 characters)    0  that folder (1)
#   part_of_300              /DC:\FFF... (one part of 297 characters)   2  -
#   forbidden_lt ... _star   /DC:\Outils\Cor<velle, > | ? *              2  - (C:\Outils is made)
#   forbidden_quote          /DC:\Outils\Cor"velle                       0  C:\Outils\Cor\velle (2)
#   device_nul, _con, _com1  /DNUL, /DCON, /DCOM1                        0  C:\Program Files\Corvelle (3)
#   device_folder            /DC:\NUL\Corvelle                           0  C:\NUL\Corvelle (4)
#   trailing_dots_spaces     /D"C:\Outils\Corvelle. . "                  0  "C:\Outils\Corvelle. " (5)
#   trailing_dots            /DC:\Outils\Corvelle...                     0  C:\Outils\Corvelle.. (5)
#   unc_without_server       /D\\nohost\share\Corvelle                   2  -
#   folder_is_a_file         /DC:\afile\Corvelle, C:\afile a file        2  -
#   payload_* (17 names)     a payload with a name leaving its folder    2  - (nothing at all written)
#   payload_benign           a payload replaced the same way             0  C:\Program Files\Corvelle
#
#   (1) Wine has no MAX_PATH limit; Windows refuses the folder and the run ends with 2. The
#       shortcuts are made, but a shell link holds no target that long: Wine stores a cut path.
#   (2) Wine hands the quote over as \", and the setup's command line drops quotes, keeping the
#       backslash: the quote can never reach a folder name.
#   (3) A destination without a drive or a network share means the program-files folder.
#   (4) Wine makes a folder named NUL; Windows opens the device instead, and the run ends with 2.
#   (5) The setup trims the spaces around the destination; Wine then drops one final dot from
#       the folder name. Windows drops every final dot and space of the last part only, so
#       files written through the untrimmed name do not reach that folder and the run ends with 2.
source "$(dirname "$0")/lib.sh"
: "${REPLACE_PAYLOAD:?REPLACE_PAYLOAD must name the x86_64 replace_payload.exe}"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

RUN_SECONDS=30

# --- Where things go and what was written ------------------------------------------------

# A prefix for the helpers (special folders, packing payloads), kept for the whole test.
new_prefix workshop
WORKSHOP=$PREFIX
DEFAULT_DEST=$(special_folder "$WORKSHOP" 38)\\Corvelle
DATA_ROOT=$(special_folder "$WORKSHOP" 35)\\Corvelle
LINKS=("$(special_folder "$WORKSHOP" 23)\\$PRODUCT_NAME.lnk" "$(special_folder "$WORKSHOP" 25)\\$PRODUCT_NAME.lnk")
# A folder of the Linux side that hostile record names aim at through drive Z:.
OUTSIDE=$TEST_DIR/outside
rm -rf "$OUTSIDE"
mkdir -p "$OUTSIDE"

# windows_file PATH: a Linux path as Windows names it, through drive Z:.
windows_file() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}

# drive_state PREFIX: every folder of drive C but Wine's own, and every file with its size and
# last-write time, as Windows paths (folders with a trailing backslash), sorted.
drive_state() {
  (cd "$1/drive_c" && find . -mindepth 1 -path ./windows -prune -o -type d -printf '%p/\n' -o -printf '%p\t%s %T@\n') |
    sed -e 's|^\./|C:\\|' -e 's|/|\\|g' | LC_ALL=C sort
}

# prefix_state PREFIX: the same for the whole prefix, without what Wine itself rewrites at each
# start (the registry files, the device links).
prefix_state() {
  (cd "$1" && find . -path ./drive_c/windows -prune -o -path ./dosdevices -prune -o -name '*.reg' -prune -o \
    -type d -printf '%p/\n' -o -printf '%p\t%s %T@\n') | LC_ALL=C sort
}

# check_writes NAME PREFIX BEFORE FOLDER [LINK...]: everything drive_state shows now and did not
# show in BEFORE lies inside FOLDER or the data root, or is one of the LINKs, or is a folder made
# on the way to one of them.
check_writes() {
  local name=$1 prefix=$2 before=$3 path allowed ok
  local -a places=("$4\\" "$DATA_ROOT\\" "${@:5}") stray=()
  while IFS= read -r path; do
    ok=
    for allowed in "${places[@]}"; do
      if [[ $path == "$allowed"* || ($path == *\\ && $allowed == "$path"*) ]]; then ok=1; fi
    done
    [ -n "$ok" ] || stray+=("$path")
  done < <(LC_ALL=C comm -13 <(printf '%s\n' "$before") <(drive_state "$prefix") | cut -f1)
  [ "${#stray[@]}" -eq 0 ] || fail "$name: written outside the destination and the data folders: ${stray[*]}"
}

# end_case PREFIX: a case that passed gives its prefix back at once; the test runs many.
end_case() {
  WINEPREFIX=$1 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$1"
}

# --- Command lines and destinations --------------------------------------------------------

# setup_case NAME EXIT FOLDER ARGUMENT...: a silent run with these arguments ends with EXIT.
# Exit 0: a complete installation whose program files lie in FOLDER (as Wine names it on the
# disk), with both shortcuts. Exit 2: no shortcut. Nothing is written outside FOLDER and the data
# root. With BLOCKING_FILE set, that file of drive C exists before the run.
setup_case() {
  local name=$1 exit=$2 folder=$3 prefix before
  shift 3
  new_prefix "$name"
  prefix=$PREFIX
  if [ -n "${BLOCKING_FILE:-}" ]; then printf 'not a folder' >"$(linux_path "$prefix" "$BLOCKING_FILE")"; fi
  before=$(drive_state "$prefix")

  run_setup "$prefix" "$RUN_SECONDS" "$SETUP_EXE" /S "$@"
  [ "$RUN_STATUS" -eq "$exit" ] || fail "$name: exit code $RUN_STATUS, expected $exit"
  if [ "$exit" -eq 0 ]; then
    check_payload_files "$prefix" "$folder" "$DATA_ROOT\\Public"
    check_lines "$name: the shortcuts" "$(shortcut_files "$prefix")" "$(printf '%s\n' "${LINKS[@]}" | LC_ALL=C sort)"
    check_writes "$name" "$prefix" "$before" "$folder" "${LINKS[@]}"
  else
    check_writes "$name" "$prefix" "$before" "$folder"
  fi
  end_case "$prefix"
  echo "PASS [$TEST_NAME]: $name: exit code $exit"
}

# A command line of about 32,000 characters, the most Windows passes (32,767), as one parameter
# and as many.
program_length=$(( ${#SETUP_EXE} + 3 ))
setup_case huge_parameter 0 "$DEFAULT_DEST" "$(head -c $((32000 - program_length - 4)) /dev/zero | tr '\0' 'y')"
mapfile -t many < <(seq -f 'p%08g' 1 $(( (32000 - program_length - 3) / 10 )))
setup_case many_parameters 0 "$DEFAULT_DEST" "${many[@]}"
setup_case long_parameter 0 "$DEFAULT_DEST" "$(printf 'L%.0s' $(seq 300))"
setup_case odd_parameters 0 "$DEFAULT_DEST" 'a"b' $'tab\there' 'Modèle à côté' 'visage 😀'
setup_case non_bmp_destination 0 'C:\Outils\Corvelle 😀' '/DC:\Outils\Corvelle 😀'

# Destinations longer than MAX_PATH (260): in parts Linux can hold, and as one part of 297
# characters, longer than any file name may be.
part=$(printf 'D%.0s' $(seq 70))
long_dest="C:\\Corvelle-long\\$part\\$part\\$part\\$(printf 'E%.0s' $(seq 70))"
[ "${#long_dest}" -eq 300 ] || fail "the long destination has ${#long_dest} characters"
setup_case destination_300 0 "$long_dest" "/D$long_dest"
long_part="C:\\$(printf 'F%.0s' $(seq 297))"
setup_case part_of_300 2 "$long_part" "/D$long_part"

# Characters Windows forbids in names.
for forbidden in 'lt:<' 'gt:>' 'pipe:|' 'question:?' 'star:*'; do
  dest="C:\\Outils\\Cor${forbidden#*:}velle"
  setup_case "forbidden_${forbidden%%:*}" 2 "$dest" "/D$dest"
done
setup_case forbidden_quote 0 'C:\Outils\Cor\velle' '/DC:\Outils\Cor"velle'

# Device names, alone and as a folder.
for device in NUL CON COM1; do
  setup_case "device_${device,,}" 0 "$DEFAULT_DEST" "/D$device"
done
setup_case device_folder 0 'C:\NUL\Corvelle' '/DC:\NUL\Corvelle'

# Final dots and spaces.
setup_case trailing_dots_spaces 0 'C:\Outils\Corvelle. ' '/DC:\Outils\Corvelle. . '
setup_case trailing_dots 0 'C:\Outils\Corvelle..' '/DC:\Outils\Corvelle...'

# A network share of a server that does not exist: no hang on a name lookup.
setup_case unc_without_server 2 '\\nohost\share\Corvelle' '/D\\nohost\share\Corvelle'

# A folder of the destination that is a file.
BLOCKING_FILE='C:\afile' setup_case folder_is_a_file 2 'C:\afile\Corvelle' '/DC:\afile\Corvelle'

# --- Payloads whose record names leave their folder ----------------------------------------

# payload_setup NAME RECORD...: a copy of the setup whose FILES resource is a container of these
# records, each holding its own name and CR LF, packed without any check of the names.
payload_setup() {
  local name=$1 container=$TEST_DIR/$1.bin
  shift
  PAYLOAD_COPY=$TEST_DIR/$name.exe
  cp "$SETUP_EXE" "$PAYLOAD_COPY"
  HOME=$WORKSHOP/.home WINEPREFIX=$WORKSHOP timeout --kill-after=10 60 "$WINE64" "$REPLACE_PAYLOAD" \
    pack "$(windows_file "$container")" "$@" >/dev/null || fail "$name: the payload could not be packed"
  HOME=$WORKSHOP/.home WINEPREFIX=$WORKSHOP timeout --kill-after=10 60 "$WINE64" "$REPLACE_PAYLOAD" \
    replace "$(windows_file "$PAYLOAD_COPY")" "$(windows_file "$container")" >/dev/null ||
    fail "$name: the payload of the copy could not be replaced"
  rm -f "$container"
}

# hostile_case NAME RECORD_NAME: a payload holding that name among ordinary records is damaged:
# the run ends with exit code 2 and writes nothing anywhere, not even through drive Z:.
hostile_case() {
  local name=payload_$1 record=$2 prefix before
  payload_setup "$name" cwp.exe Licence.txt "$record" 'Modèles de document\Divers\Conte.rtf'
  new_prefix "$name"
  prefix=$PREFIX
  before=$(prefix_state "$prefix")
  run_setup "$prefix" "$RUN_SECONDS" "$PAYLOAD_COPY" /S
  [ "$RUN_STATUS" -eq 2 ] || fail "$name: exit code $RUN_STATUS, expected 2 (record \"$record\")"
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  if [ "$before" != "$(prefix_state "$prefix")" ]; then
    diff <(echo "$before") <(prefix_state "$prefix") >&2 || true
    fail "$name: the setup wrote into the prefix (record \"$record\")"
  fi
  [ -z "$(ls -A "$OUTSIDE")" ] || fail "$name: the setup wrote outside drive C: $(ls -A "$OUTSIDE")"
  rm -f "$PAYLOAD_COPY"
  end_case "$prefix"
  echo "PASS [$TEST_NAME]: $name: exit code 2, nothing written (record \"$record\")"
}

outside=$(windows_file "$OUTSIDE")
# From the templates folder, five levels up is the root of drive C.
hostile_case parent_alone '..'
hostile_case parent_first '..\escaped.txt'
hostile_case parent_inside 'a\..\..\escaped.txt'
hostile_case parent_from_templates 'Modèles de document\..\..\..\..\..\escaped.txt'
hostile_case parent_from_snippets "Collections d'inserts\\..\\..\\..\\..\\..\\escaped.txt"
hostile_case dots_and_spaces 'Modèles de document\.. \.. \.. \.. \.. \escaped.txt'
hostile_case drive_c 'C:\escaped.txt'
hostile_case drive_z "$outside\\escaped.txt"
hostile_case colon 'Modèles de document\a:b'
hostile_case leading_backslash '\escaped.txt'
hostile_case device_path "\\\\?\\$outside\\escaped.txt"
hostile_case leading_slash '/escaped.txt'
hostile_case slashes 'Modèles de document/../../../../../escaped.txt'
hostile_case empty_part "Collections d'inserts\\\\escaped.txt"
hostile_case trailing_backslash 'Modèles de document\'
hostile_case empty_name ''
hostile_case device 'Modèles de document\NUL'

# The same replacement with ordinary names installs them: the copies above did carry the
# payloads they were given.
benign=(cwp.exe Licence.txt 'Modèles de document\Divers\Conte.rtf' "Collections d'inserts\\Puces\\Puce 01.txt")
payload_setup payload_benign "${benign[@]}"
new_prefix payload_benign
prefix=$PREFIX
before=$(drive_state "$prefix")
run_setup "$prefix" "$RUN_SECONDS" "$PAYLOAD_COPY" /S
[ "$RUN_STATUS" -eq 0 ] || fail "payload_benign: exit code $RUN_STATUS, expected 0"
for record in "${benign[@]}"; do
  case $record in cwp.exe | Licence.txt) folder=$DEFAULT_DEST ;; *) folder=$DATA_ROOT\\Public ;; esac
  file=$(linux_path "$prefix" "$folder\\$record")
  [ "$(cat "$file" 2>/dev/null)" = "$record"$'\r' ] || fail "payload_benign: $folder\\$record does not hold its name"
done
check_writes payload_benign "$prefix" "$before" "$DEFAULT_DEST" "${LINKS[@]}"
rm -f "$PAYLOAD_COPY"
end_case "$prefix"
echo "PASS [$TEST_NAME]: payload_benign: exit code 0, the replaced payload installed"
rm -rf "$OUTSIDE"
