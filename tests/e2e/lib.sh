# Shared steps of the end-to-end tests: a fresh prefix per test, running the setup with a time
# limit, and checks on what it left behind. Sourced by each test script.
set -euo pipefail

: "${TEMPLATE_PREFIX:?TEMPLATE_PREFIX must name the template prefix (tests/e2e/make_prefix.sh)}"
: "${SETUP_EXE:?SETUP_EXE must name the x86_64 setup.exe}"
: "${E2E_WORK:=${TMPDIR:-/tmp}/corvelle-e2e}"
WINE64=/usr/lib/wine/wine64
TEST_NAME=$(basename "$0" .sh)
TEST_DIR=$E2E_WORK/$TEST_NAME
PREFIXES=()
STANDARD_PREFIXES=()

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

fail() {
  echo "FAIL [$TEST_NAME]: $*" >&2
  exit 1
}

# case_fail MESSAGE: fails the test, naming the case (case_name) of a script that runs several.
case_fail() { fail "$case_name: $*"; }

# Ends the wineservers of the test's prefixes; a passed test also removes its prefixes, a failed
# one keeps them for a look.
end_test() {
  local status=$? prefix
  for prefix in "${PREFIXES[@]}"; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  done
  for prefix in "${STANDARD_PREFIXES[@]}"; do
    as_standard "$prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  done
  if [ "$status" -eq 0 ]; then
    for prefix in "${PREFIXES[@]}" "${STANDARD_PREFIXES[@]}"; do rm -rf "$prefix"; done
    [ -z "${STANDARD_WORK:-}" ] || rmdir "$STANDARD_WORK" 2>/dev/null || true
  else
    echo "kept for a look: ${PREFIXES[*]} ${STANDARD_PREFIXES[*]}" >&2
  fi
}
trap end_test EXIT

# new_prefix NAME: a fresh copy of the template prefix in PREFIX (not in a subshell, so the
# prefix is known to the clean-up). Wine's own program files, which no test writes, are shared
# with the template through hard links; everything else is copied.
new_prefix() {
  PREFIX=$TEST_DIR/$1
  copy_template "$PREFIX"
  PREFIXES+=("$PREFIX")
}

# copy_template DIR: DIR becomes a fresh copy of the template prefix, its Wine program folders
# hard links to the template's (a plain copy where the two lie on different file systems).
copy_template() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/drive_c/windows"
  (cd "$TEMPLATE_PREFIX" && find . -mindepth 1 -maxdepth 1 ! -name drive_c -exec cp -a {} "$dir/" \;)
  (cd "$TEMPLATE_PREFIX/drive_c" && find . -mindepth 1 -maxdepth 1 ! -name windows -exec cp -a {} "$dir/drive_c/" \;)
  (cd "$TEMPLATE_PREFIX/drive_c/windows" && for entry in * .[!.]*; do
    [ -e "$entry" ] || continue
    case $entry in
      system32|syswow64|winsxs) cp -al "$entry" "$dir/drive_c/windows/" 2>/dev/null || cp -a "$entry" "$dir/drive_c/windows/" ;;
      *) cp -a "$entry" "$dir/drive_c/windows/" ;;
    esac
  done)
}

# The ordinary Linux user a test runs Wine as when the setup must lack administrator rights. Wine
# counts every process as an administrator, so only the file system can refuse: that user may
# not write the folders an ordinary Windows user may not (program files, common application data).
STANDARD_USER=corvelle-standard

# new_standard_prefix NAME: a fresh copy of the template prefix in PREFIX, for STANDARD_USER
# (made if missing), in a folder of the temporary folder that user can reach (the build folder
# may lie in root's home). The prefix is that user's but for the folders it shares with the
# template (only read), and the program-files and common application data folders are read-only.
new_standard_prefix() {
  id "$STANDARD_USER" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin \
    "$STANDARD_USER" 2>/dev/null || id "$STANDARD_USER" >/dev/null || fail "cannot make the user $STANDARD_USER"
  if [ -z "${STANDARD_WORK:-}" ]; then
    STANDARD_WORK=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-standard.XXXXXX")
    chmod 755 "$STANDARD_WORK"
  fi
  local work=$STANDARD_WORK/$1
  copy_template "$work"
  mkdir -p "$work/.home"
  give_prefix "$work" "$STANDARD_USER"
  chmod -R a-w "$work/drive_c/Program Files" "$work/drive_c/Program Files (x86)" "$work/drive_c/ProgramData"
  PREFIX=$work
  STANDARD_PREFIXES+=("$PREFIX")
}

# give_prefix PREFIX USER: everything of the prefix but the folders it shares with the template
# (which stay root's, readable by all) becomes USER's, and the name of the last user's server
# folder goes, so that USER's Wine takes the prefix.
give_prefix() {
  local prefix=$1
  rm -f "$prefix/wineserver"
  find "$prefix" \( -path "$prefix/drive_c/windows/system32" -o -path "$prefix/drive_c/windows/syswow64" \
    -o -path "$prefix/drive_c/windows/winsxs" \) -prune -o -exec chown -h "$2:" {} +
}

# reclaim_prefix PREFIX: after a run as STANDARD_USER, that user's programs in the prefix end and
# the prefix is root's again, for the checks that run Wine as root (reg export, the driver).
# HKEY_CURRENT_USER is the prefix's whoever runs Wine; only the profile folder under C:\users
# follows the Linux user. hand_back_prefix PREFIX gives it to STANDARD_USER again.
reclaim_prefix() {
  as_standard "$1" timeout 60 wineserver -w ||
    fail "the programs of $(basename "$1") did not end within 60 seconds"
  give_prefix "$1" root
}
hand_back_prefix() {
  WINEPREFIX=$1 wineserver -k >/dev/null 2>&1 || true
  give_prefix "$1" "$STANDARD_USER"
}

# standard_profile PREFIX: STANDARD_USER's profile folders, made by a first run of Wine as that
# user (which a test takes before it looks at what a setup adds). Its shell folders are made
# first, as a profile on Windows has them, and real folders: Wine would link them to the Linux
# home folder.
standard_profile() {
  local profile=$1/drive_c/users/$STANDARD_USER
  mkdir -p "$profile"/{Desktop,Documents,Downloads,Music,Pictures,Videos,Templates,AppData/Local} \
    "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  chown -R "$STANDARD_USER:" "$profile"
  as_standard "$1" timeout --kill-after=10 60 "$WINE64" cmd /c exit >/dev/null 2>&1 ||
    fail "Wine did not start as $STANDARD_USER"
}

# standard_setup PREFIX: copies the setup under test into the prefix, where STANDARD_USER can
# read it (the build folder may lie in root's home), and names it in STANDARD_SETUP as Windows
# does (C:\users\Public\Downloads\setup.exe).
# The UI driver goes beside it, where ui_driver runs it from for that user.
standard_setup() {
  local folder=$1/drive_c/users/Public/Downloads
  mkdir -p "$folder"
  cp "$SETUP_EXE" "$folder/setup.exe"
  [ -z "${UI_DRIVER:-}" ] || cp "$UI_DRIVER" "$folder/ui_driver.exe"
  chown -R "$STANDARD_USER:" "$folder"
  STANDARD_SETUP='C:\users\Public\Downloads\setup.exe'
}

# as_standard PREFIX COMMAND [ARGS...]: the command as STANDARD_USER, with Wine's settings for
# that prefix.
as_standard() {
  local prefix=$1
  shift
  runuser -u "$STANDARD_USER" -- env HOME="$prefix/.home" WINEPREFIX="$prefix" WINEDEBUG="$WINEDEBUG" \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES" ${TZ:+TZ="$TZ"} "$@"
}

# run_setup_as_standard PREFIX SECONDS PROGRAM [ARGS...]: run_setup as STANDARD_USER; PROGRAM is
# a path that user can read, as Windows names it.
run_setup_as_standard() {
  local prefix=$1 seconds=$2 program=$3
  shift 3
  set +e
  as_standard "$prefix" timeout --kill-after=10 "$seconds" "$WINE64" "$program" "$@"
  RUN_STATUS=$?
  set -e
  if [ "$RUN_STATUS" -eq 124 ] || [ "$RUN_STATUS" -eq 137 ]; then
    fail "$program did not end within $seconds seconds as $STANDARD_USER"
  fi
}

# begin_default_case NAME: the case NAME (case_name) in a fresh prefix of its own (prefix), and
# the places a default installation there writes to (dest, root).
begin_default_case() {
  case_name=$1
  new_prefix "$1"
  prefix=$PREFIX
  dest=$(special_folder "$prefix" 38)\\Corvelle
  root=$(special_folder "$prefix" 35)\\Corvelle
}

# run_setup PREFIX SECONDS PROGRAM [ARGS...]: runs the program under Wine in that prefix with a
# time limit and sets RUN_STATUS to its exit code. A run that outlives its limit fails the test:
# a setup must never hang, and a message box under the null driver would wait for ever.
run_setup() {
  local prefix=$1 seconds=$2
  shift 2
  set +e
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 "$seconds" "$WINE64" "$@"
  RUN_STATUS=$?
  set -e
  if [ "$RUN_STATUS" -eq 124 ] || [ "$RUN_STATUS" -eq 137 ]; then
    fail "$(basename "$1") did not end within $seconds seconds"
  fi
}

# start_setup PREFIX SECONDS PROGRAM [ARGS...]: starts the program under Wine in that prefix in
# the background, with the same time limit as run_setup, so that the test can drive its windows
# meanwhile. SETUP_PID names the run; setup_running tells whether it goes on, and wait_setup
# collects it.
start_setup() {
  local prefix=$1 seconds=$2
  shift 2
  SETUP_NAME=$(basename "$1")
  SETUP_SECONDS=$seconds
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 "$seconds" "$WINE64" "$@" &
  SETUP_PID=$!
}

setup_running() {
  kill -0 "$SETUP_PID" 2>/dev/null
}

# wait_setup: waits for the run start_setup began and sets RUN_STATUS to its exit code. A run
# that outlived its limit fails the test, as with run_setup.
wait_setup() {
  set +e
  wait "$SETUP_PID"
  RUN_STATUS=$?
  set -e
  if [ "$RUN_STATUS" -eq 124 ] || [ "$RUN_STATUS" -eq 137 ]; then
    fail "$SETUP_NAME did not end within $SETUP_SECONDS seconds"
  fi
}

# ui_driver PREFIX COMMAND [OPTIONS...]: runs the UI driver (tests/e2e/driver/driver.cpp, named
# by UI_DRIVER) in that prefix, beside the setup, and returns its exit code; its own time
# limits bound it, the outer one only catches a driver that hangs. In a prefix of STANDARD_USER
# it runs as that user (only the same user's programs share a Wine session), from the copy
# standard_setup put there.
ui_driver() {
  : "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"
  local prefix=$1
  shift
  if [ "$(stat -c %U "$prefix")" = "$STANDARD_USER" ]; then
    as_standard "$prefix" timeout --kill-after=10 300 "$WINE64" 'C:\users\Public\Downloads\ui_driver.exe' "$@"
    return
  fi
  HOME=$prefix/.home WINEPREFIX=$prefix timeout --kill-after=10 300 "$WINE64" "$UI_DRIVER" "$@"
}

# file_listing PREFIX: every file and folder of the prefix's drive C, without Wine's own
# registry and system folders, one path per line with its size.
file_listing() {
  (cd "$1/drive_c" && find . -path ./windows -prune -o -printf '%y %s %p\n' | sort)
}

# --- What an installation leaves behind ---------------------------------------------------
# Shared by the tests of complete installations: where the payload came from, and checks on the
# installed files, Install.log, Update.log, the stamp files, the shortcuts and the registry.

E2E_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${PAYLOAD_DIR:=$E2E_SOURCE_DIR/../../resources/payload}"
# The word processor packed into the payload is the one built beside the setup.
: "${CWP_EXE:=$(dirname "$SETUP_EXE")/wordproc/cwp.exe}"
PRODUCT_NAME="Traitement de texte Corvelle"
PRODUCT_DESCRIPTION="Traitement de texte compact, rapide, puissant, et par dessus tout pratique"
SETTINGS_KEY='HKCU\Software\Corvelle Word Processor\Install'
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelle Word Processor'
TEMPLATE_COUNT=26
SNIPPET_COUNT=63

# linux_path PREFIX WINDOWS_PATH: where a path of the prefix's drive C lies on the Linux side.
linux_path() {
  local rest=${2#[Cc]:}
  printf '%s/drive_c%s\n' "$1" "${rest//\\//}"
}

# special_folder PREFIX CSIDL: the special folder as Windows names it in that prefix.
special_folder() {
  local line
  line=$(ui_driver "$1" special-folder "$2") || fail "no special folder $2 in $(basename "$1")"
  printf '%s\n' "${line#folder: }"
}

# payload_records: one line per payload file, "NAME<TAB>SOURCE<TAB>TIME": NAME as the setup
# names it (backslashes), SOURCE the Linux file it was packed from, TIME its local time stamp.
payload_records() {
  local name source time
  grep -v -e '^#' -e '^$' "$PAYLOAD_DIR/payload.manifest" | while IFS=$'\t' read -r name source time; do
    if [ "$source" = "@CWP_EXE@" ]; then source=$CWP_EXE; else source=$PAYLOAD_DIR/$source; fi
    printf '%s\t%s\t%s\n' "$name" "$source" "$time"
  done
}

# public_record_names: the names of the templates and snippets, the records that go to the
# public data folder.
public_record_names() {
  payload_records | cut -f1 | grep -v -x -e cwp.exe -e Licence.txt
}

# expected_mtime TIME: the last-write time (seconds since 1970) that the setup gives a payload
# file dated TIME (local time, "YYYY-MM-DD HH:MM:SS"). Windows keeps file dates in the two-second
# steps of DOS times and turns local time into UTC with the offset in force now, not with the
# offset of that date: read back the same way, the date is exactly TIME.
expected_mtime() {
  local wall offset sign seconds
  wall=$(TZ=UTC date -d "$1" +%s)
  wall=$((wall - wall % 2))
  offset=$(date +%z)
  sign=${offset:0:1}
  seconds=$((10#${offset:1:2} * 3600 + 10#${offset:3:2} * 60))
  if [ "$sign" = "-" ]; then echo $((wall + seconds)); else echo $((wall - seconds)); fi
}

# check_payload_files PREFIX PROGRAM_FOLDER DATA_FOLDER: cwp.exe and Licence.txt in the program
# folder, every template and snippet in the data folder (Windows paths), each byte for byte
# equal to its source and dated with its time stamp; and no other file in the two data trees.
check_payload_files() {
  local prefix=$1 program=${2%\\} data=${3%\\} name source time folder file actual expected count=0
  while IFS=$'\t' read -r name source time; do
    case $name in cwp.exe | Licence.txt) folder=$program ;; *) folder=$data ;; esac
    file=$(linux_path "$prefix" "$folder\\$name")
    [ -f "$file" ] || fail "missing: $folder\\$name"
    cmp -s "$source" "$file" || fail "$folder\\$name differs from its source $source"
    expected=$(expected_mtime "$time")
    actual=$(stat -c %Y "$file")
    [ "$actual" = "$expected" ] ||
      fail "$folder\\$name is dated $(date -d "@$actual" '+%F %T %z'), expected $time (local time)"
    count=$((count + 1))
  done < <(payload_records)
  [ "$count" -eq $((2 + TEMPLATE_COUNT + SNIPPET_COUNT)) ] || fail "the manifest lists $count files"
  local kind folder_name expected_count found
  for kind in "Modèles de document:$TEMPLATE_COUNT" "Collections d'inserts:$SNIPPET_COUNT"; do
    folder_name=${kind%:*}
    expected_count=${kind##*:}
    found=$(find "$(linux_path "$prefix" "$data\\$folder_name")" -type f | wc -l)
    [ "$found" -eq "$expected_count" ] || fail "$data\\$folder_name holds $found files, expected $expected_count"
  done
}

# text_lines FILE: the lines of a setup text file (Install.log, Update.log), without their line
# ends. Fails unless the file is UTF-8 without byte-order mark and every line, the last one
# too, ends with CR LF.
text_lines() {
  local file=$1 crs lfs
  [ -f "$file" ] || fail "missing: $file"
  [ -s "$file" ] || return 0
  [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' \n')" != efbbbf ] || fail "$file starts with a byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$file is not UTF-8"
  [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || fail "$file does not end with CR LF"
  crs=$(tr -cd '\r' <"$file" | wc -c)
  lfs=$(tr -cd '\n' <"$file" | wc -c)
  [ "$crs" -eq "$lfs" ] && ! LC_ALL=C grep -q -v $'\r$' "$file" || fail "$file has a line not ended by CR LF"
  sed 's/\r$//' "$file"
}

# check_lines WHAT ACTUAL EXPECTED: two texts of lines are equal; a difference is shown.
check_lines() {
  if [ "$2" != "$3" ]; then
    echo "--- expected $1" >&2
    printf '%s\n' "$3" >&2
    echo "--- actual $1" >&2
    printf '%s\n' "$2" >&2
    fail "$1: not as expected (see above)"
  fi
}

# check_install_log PREFIX DESTINATION EXPECTED: Install.log in the destination holds exactly
# the expected lines, in that order.
check_install_log() {
  local log
  log=$(text_lines "$(linux_path "$1" "$2\\Install.log")") || exit 1
  check_lines "$2\\Install.log" "$log" "$3"
}

# stamp_hex FILE: the 8 bytes of install_stamp as 16 uppercase hexadecimal digits, in file order.
stamp_hex() {
  [ "$(stat -c %s "$1")" -eq 8 ] || fail "$1 holds $(stat -c %s "$1") bytes, expected 8"
  od -An -tx1 "$1" | tr -d ' \n' | tr a-f A-F
}

# check_recent_time WHAT VALUE: a date-time value (days since 30 December 1899, local time)
# lies within the last ten minutes.
check_recent_time() {
  local now offset
  now=$(date +%s)
  offset=$(date +%z)
  offset=$(( (10#${offset:1:2} * 3600 + 10#${offset:3:2} * 60) * (${offset:0:1}1) ))
  awk -v value="$2" -v now="$((now + offset))" \
    'BEGIN { late = now - ((value - 25569) * 86400); exit !(late > -5 && late < 600) }' ||
    fail "$1 holds the date-time $2, not a moment of the last ten minutes"
}

# check_stamp_files PREFIX DATA_ROOT: install_stamp in the hidden folder holds a recent time;
# cwp_common.dat in the data root is the 25-byte record (entry 1: 8 bytes, the time it was
# written, not before the stamp; entry 2: 1 byte, the character "1").
check_stamp_files() {
  local root=${2%\\} stamp common stamp_time common_time
  stamp=$(linux_path "$1" "$root\\Hidden\\install_stamp")
  common=$(linux_path "$1" "$root\\cwp_common.dat")
  [ -f "$stamp" ] || fail "missing: $root\\Hidden\\install_stamp"
  [ -f "$common" ] || fail "missing: $root\\cwp_common.dat"
  stamp_hex "$stamp" >/dev/null
  stamp_time=$(od -An -tf8 "$stamp" | tr -d ' ')
  check_recent_time install_stamp "$stamp_time"
  check_common_data "$common"
  common_time=$(od -An -tf8 -j8 -N8 "$common" | tr -d ' ')
  awk -v a="$stamp_time" -v b="$common_time" 'BEGIN { exit !(b >= a) }' ||
    fail "cwp_common.dat holds $common_time, earlier than the install stamp $stamp_time"
}

# check_common_data FILE: the 25-byte common data record with a recent time.
check_common_data() {
  local file=$1
  [ "$(stat -c %s "$file")" -eq 25 ] || fail "cwp_common.dat holds $(stat -c %s "$file") bytes, expected 25"
  [ "$(od -An -tx1 -N8 "$file" | tr -d ' \n')" = 0100000008000000 ] ||
    fail "cwp_common.dat does not start with entry 1 of 8 bytes"
  [ "$(od -An -tx1 -j16 -N9 "$file" | tr -d ' \n')" = 020000000100000031 ] ||
    fail "cwp_common.dat does not end with entry 2 of 1 byte, the character 1"
  check_recent_time cwp_common.dat "$(od -An -tf8 -j8 -N8 "$file" | tr -d ' ')"
}

# text_order_key, code_page_order_key: each line turned into a key whose plain byte order is an
# order "ignoring case" of the names the payload holds. The setup may read its UTF-8 lines as
# text (an accented letter sorts with its base letter: text_order_key), or as Windows' 8-bit
# code page reads their bytes (the lead bytes C3 and C5 of the accented letters read as "Ã" and
# "Å", which sort with A, their second bytes as symbols, which sort before the letters:
# code_page_order_key). The two differ for "Maître" and "Madame", "Étoile" and "Coche".
text_order_key() {
  LC_ALL=C sed -E -e 's/à|â|ä|À|Â|Ä/a/g; s/é|è|ê|ë|É|È|Ê|Ë/e/g; s/î|ï|Î|Ï/i/g; s/ô|ö|Ô|Ö/o/g' \
    -e 's/ù|û|ü|Ù|Û|Ü/u/g; s/ç|Ç/c/g; s/œ|Œ/oe/g' \
    -e 'y/ABCDEFGHIJKLMNOPQRSTUVWXYZ/abcdefghijklmnopqrstuvwxyz/'
}
code_page_order_key() {
  LC_ALL=C sed -e 'y/abcdefghijklmnopqrstuvwxyz/ABCDEFGHIJKLMNOPQRSTUVWXYZ/' \
    -e 's/[\xc3\xc5]/A/g' -e 's/[\x80-\xff]/!/g'
}

# check_update_log PREFIX DATA_ROOT: Update.log in the data root holds one stamp line, that of
# install_stamp, then every template and snippet of the public folder, each followed by a tab
# and "!", in ascending order ignoring case.
check_update_log() {
  local prefix=$1 root=${2%\\} log stamp expected listed
  log=$(text_lines "$(linux_path "$prefix" "$root\\Update.log")") || exit 1
  stamp=$(stamp_hex "$(linux_path "$prefix" "$root\\Hidden\\install_stamp")") || exit 1
  [ "$(head -n 1 <<<"$log")" = "*$stamp" ] ||
    fail "Update.log starts with \"$(head -n 1 <<<"$log")\", expected the stamp line *$stamp"
  listed=$(tail -n +2 <<<"$log")
  ! grep -q '^\*' <<<"$listed" || fail "Update.log holds more than one stamp line"
  expected=$(public_record_names | while IFS= read -r name; do printf '%s\\Public\\%s\t!\n' "$root" "$name"; done)
  [ "$(wc -l <<<"$listed")" -eq $((TEMPLATE_COUNT + SNIPPET_COUNT)) ] ||
    fail "Update.log lists $(wc -l <<<"$listed") files, expected $((TEMPLATE_COUNT + SNIPPET_COUNT))"
  check_lines "Update.log (as a set)" "$(LC_ALL=C sort <<<"$listed")" "$(LC_ALL=C sort <<<"$expected")"
  text_order_key <<<"$listed" | LC_ALL=C sort -c 2>/dev/null ||
    code_page_order_key <<<"$listed" | LC_ALL=C sort -c 2>/dev/null ||
    fail "Update.log does not list the files in ascending order ignoring case"
}

# registry_values PREFIX KEY: the key's values, one "NAME=TYPE:VALUE" line each, sorted by name,
# as the registry exports them (TYPE sz, dword or the export's own spelling; strings
# unescaped). Returns 1 when the key does not exist.
registry_values() {
  local file=$TEST_DIR/registry-export.reg
  mkdir -p "$TEST_DIR"
  rm -f "$file"
  HOME=$1/.home WINEPREFIX=$1 timeout --kill-after=10 60 "$WINE64" reg export "$2" "Z:${file//\//\\}" /y \
    >/dev/null 2>&1 || return 1
  iconv -f UTF-16LE -t UTF-8 "$file" | sed -e 's/\r$//' |
    LC_ALL=C sed -n -e 's/^"\([^"]*\)"="\(.*\)"$/\1=sz:\2/p' -e 's/^"\([^"]*\)"=\([^"].*\)$/\1=\2/p' |
    sed -e '/=sz:/{s/\\\\/\x01/g; s/\\"/"/g; s/\x01/\\/g}' | LC_ALL=C sort
}

# check_registry PREFIX KEY EXPECTED: the key exists and holds exactly the expected values
# (lines as registry_values writes them, in any order).
check_registry() {
  local actual
  actual=$(registry_values "$1" "$2") || fail "no registry key $2"
  check_lines "the values of $2" "$actual" "$(LC_ALL=C sort <<<"$3")"
}

# check_no_registry PREFIX: neither the settings key nor the uninstall key exists.
check_no_registry() {
  local key
  for key in "$SETTINGS_KEY" "$UNINSTALL_KEY"; do
    ! registry_values "$1" "$key" >/dev/null || fail "the registry key $key exists"
  done
}

# check_installed_registry PREFIX DESTINATION [FLAGS [UNINSTALL-KEY]]: the settings of an
# installation into the destination (FLAGS: the stored INSTALLTOALL, DSKSHORTCUT and LAUNCH,
# "1 1 1" by default) and the uninstall entry naming its word processor (the machine's by
# default).
check_installed_registry() {
  local prefix=$1 dest=$2 flags=(${3:-1 1 1}) uninstall_key=${4:-$UNINSTALL_KEY}
  check_registry "$prefix" "$SETTINGS_KEY" "MAINDIR=sz:$dest
INSTALLTOALL=dword:0000000${flags[0]}
DSKSHORTCUT=dword:0000000${flags[1]}
LAUNCH=dword:0000000${flags[2]}"
  check_registry "$prefix" "$uninstall_key" "DisplayIcon=sz:$dest\\cwp.exe
DisplayName=sz:$PRODUCT_NAME
DisplayVersion=sz:5.0.0.12
EstimatedSize=dword:00000c00
Publisher=sz:The Corvelle Word Processor Team
UninstallString=sz:\"$dest\\cwp.exe\" -ui
QuietUninstallString=sz:\"$dest\\cwp.exe\" -ui /S
InstallLocation=sz:$dest
NoModify=dword:00000001
NoRepair=dword:00000001"
}

# shortcut_files PREFIX: every shortcut of the product anywhere on drive C, as Windows paths,
# sorted.
shortcut_files() {
  (cd "$1/drive_c" && find . -path ./windows -prune -o -name "$PRODUCT_NAME.lnk" -print) |
    sed -e 's|^\./|C:\\|' -e 's|/|\\|g' | LC_ALL=C sort
}

# check_shortcuts PREFIX DESTINATION LINK...: the product's shortcuts are exactly these files,
# and each starts the word processor of the destination, in that folder, with the product's
# description.
check_shortcuts() {
  local prefix=$1 dest=$2 link actual
  shift 2
  check_lines "the shortcuts" "$(shortcut_files "$prefix")" "$(printf '%s\n' "$@" | LC_ALL=C sort)"
  for link in "$@"; do
    actual=$(ui_driver "$prefix" read-shortcut "$link") || fail "cannot read the shortcut $link"
    check_lines "the shortcut $link" "$actual" "target: $dest\\cwp.exe
workdir: $dest
description: $PRODUCT_DESCRIPTION"
  done
}

# drive_paths PREFIX: every file and folder of the prefix's drive C but Wine's own folder, as
# Windows paths (folders with a trailing backslash), sorted.
drive_paths() {
  (cd "$1/drive_c" && find . -mindepth 1 -path ./windows -prune -o -type d -printf '%p/\n' -o -printf '%p\n') |
    sed -e 's|^\./|C:\\|' -e 's|/|\\|g' | LC_ALL=C sort
}

# tree_paths FOLDER NAME...: the named files (relative to FOLDER, with backslashes) and every
# folder on their way below FOLDER, as drive_paths writes them, sorted.
tree_paths() {
  local folder=${1%\\} name rest path
  shift
  for name in "$@"; do
    path=$folder
    rest=$name
    while [[ $rest == *\\* ]]; do
      path+="\\${rest%%\\*}"
      printf '%s\\\n' "$path"
      rest=${rest#*\\}
    done
    printf '%s\\%s\n' "$folder" "$name"
  done | LC_ALL=C sort -u
}

# missing_levels PREFIX FOLDER: the levels of the folder that do not exist yet, outermost
# first, each with a trailing backslash: the folders an installation there creates.
missing_levels() {
  local folder=${2%\\} path="" part
  local -a parts
  IFS='\' read -r -a parts <<<"$folder"
  for part in "${parts[@]}"; do
    path+="$part\\"
    [ "$path" = "$part\\" ] && continue  # the drive
    [ -d "$(linux_path "$1" "$path")" ] || printf '%s\n' "$path"
  done
}

# check_added PREFIX BEFORE EXPECTED: the paths that drive_paths gives now and did not give in
# BEFORE are exactly EXPECTED (lines in any order).
check_added() {
  local added
  added=$(LC_ALL=C comm -13 <(printf '%s\n' "$2") <(drive_paths "$1"))
  check_lines "the files and folders written" "$added" "$(LC_ALL=C sort -u <<<"$3" | sed '/^$/d')"
}

# installed_paths DESTINATION DATA_ROOT: what a normal installation adds below the destination
# and the data root (not the two folders themselves), as check_added expects it.
installed_paths() {
  local dest=${1%\\} root=${2%\\}
  local -a public
  mapfile -t public < <(public_record_names | sed 's/^/Public\\/')
  tree_paths "$dest" cwp.exe Licence.txt Install.log
  tree_paths "$root" Update.log cwp_common.dat 'Hidden\install_stamp' "${public[@]}"
}

# first_install_log DATA_ROOT DESTINATION DESTINATION_LEVELS LINK...: the lines of Install.log
# after a normal installation on a machine without a data root yet: the data root and its
# public folder (made for the templates), the hidden folder (made for the install stamp), the
# missing levels of the destination (DESTINATION_LEVELS, one per line, outermost first), the
# two program files, then the shortcuts.
first_install_log() {
  local root=${1%\\} dest=${2%\\} levels=$3 level
  shift 3
  printf 'Made Dir: %s\n' "$root\\" "$root\\Public\\" "$root\\Hidden\\"
  while IFS= read -r level; do
    [ -z "$level" ] || printf 'Made Dir: %s\n' "$level"
  done <<<"$levels"
  printf 'File Copy: %s\n' "$dest\\cwp.exe" "$dest\\Licence.txt" "$@"
}

# --- The wizard window ----------------------------------------------------------------------
# Shared by the tests that drive the setup's window.

SETUP_TITLE="Installation du traitement de texte Corvelle (Version Light)"

# wizard_window PREFIX [SECONDS]: waits until the setup's wizard window is shown (30 seconds by
# default) and prints its handle; returns 1 when it is not. The owner window that carries the
# taskbar entry and the setup's message boxes bear the same title: the wizard is the shown
# window with that title that has an owner and is no message box.
wizard_window() {
  local prefix=$1 deadline=$((SECONDS + ${2:-30})) window info
  while :; do
    for window in $(ui_driver "$prefix" list-windows --title "$SETUP_TITLE" | sed -n 's/^window: //p'); do
      info=$(ui_driver "$prefix" window-info --window "$window" 2>/dev/null) || continue
      if grep -qx 'shown: yes' <<<"$info" && ! grep -qx -e 'owner: none' -e 'class: #32770' <<<"$info"; then
        echo "$window"
        return 0
      fi
    done
    [ "$SECONDS" -lt "$deadline" ] || return 1
  done
}

# shown_controls PREFIX WINDOW: the window's standard controls that the user sees now, one line
# each in tab order: "CLASS: TEXT" for a static text that is not empty, a button, an edit box
# or a combo box, with " (disabled)" after the class when it cannot be used. Texts are on one
# line, carriage returns and line feeds written \r and \n.
shown_controls() {
  local fields='^control: [^ ]* id=[^ ]* class=\([^ ]*\) enabled=\([a-z]*\) visible=[a-z]* shown=yes text=\(.*\)$'
  ui_driver "$1" list-controls --window "$2" | sed -n "s/$fields/\\1\\t\\2\\t\\3/p" |
    awk -F'\t' '{ kind = tolower($1) }
      (kind == "static" && $3 != "") || kind == "button" || kind == "edit" || kind == "combobox" {
        printf "%s%s: %s\n", $1, ($2 == "no" ? " (disabled)" : ""), $3
      }'
}

# --- The uninstaller ------------------------------------------------------------------------
# Shared by the tests of "cwp.exe -ui". The installed cwp.exe hands the removal to a copy of
# itself in a private folder (Corvelle-uninstall-<process>-<n>\cwp-uninstall.exe): with
# administrator rights, as every program under Wine has them, in the system's temporary folder
# C:\windows\temp (C:\windows\SystemTemp on the Windows versions that have it); without, in the
# user's temporary folder. The copy removes the installed cwp.exe once that has ended, and
# leaves its own file and folder to the next restart.

# begin_uninstall_case NAME: a fresh prefix for the case (begin_default_case) and what drive C
# held before the installation (before).
begin_uninstall_case() {
  begin_default_case "$1"
  before=$(drive_paths "$prefix")
}

# wait_prefix_end PREFIX: waits until every program of the prefix has ended, the temporary copy
# too, and the prefix's server with them (60 seconds at most); the registry is then on disk.
wait_prefix_end() {
  timeout 60 env WINEPREFIX="$1" wineserver -w ||
    fail "the programs of $(basename "$1") did not end within 60 seconds"
}

# without_copies: the lines of a listing (drive_paths, file_listing) but those of the
# uninstaller's temporary copies, wherever they lie.
without_copies() {
  grep -E -v '[\\/]Corvelle-uninstall-[0-9]+-[0-9]+([\\/]|$)' || true
}

# copy_folders PREFIX: the folders of the uninstaller's temporary copies in the prefix, in the
# system's temporary folders and in the users' ones, as Linux paths.
copy_folders() {
  local folder
  for folder in "$1"/drive_c/windows/{temp,systemtemp}/Corvelle-uninstall-* \
    "$1"/drive_c/users/*/Temp/Corvelle-uninstall-*; do
    [ -e "$folder" ] && printf '%s\n' "$folder"
  done
  return 0
}

# check_copy_left_for_restart PREFIX: once the prefix's programs have ended, the temporary copy
# is there, in the system's temporary folder and in no user's, and each copy is in the list of
# what Windows removes at the next restart (PendingFileRenameOperations): its cwp-uninstall.exe,
# then its folder, which is empty only once the file has gone. Read from the saved registry:
# starting Wine would process the list, as Wine counts the start of a new session as a restart.
# Each copy's folder gives other Linux users no access: Wine keeps no security descriptor on a
# folder, but turns the access list the folder was made with into its permissions, and a folder
# that only inherited its parent's would be open to everyone (755).
check_copy_left_for_restart() {
  local prefix=$1 folder windows pending entry rest mode found=0
  pending=$(sed -n 's/^"PendingFileRenameOperations"=str(7):"\(.*\)"$/\1/p' "$prefix/system.reg")
  while IFS= read -r folder; do
    found=$((found + 1))
    windows=${folder#"$prefix/drive_c/"}
    windows='C:\'${windows//\//\\}
    case ${windows,,} in
      'c:\windows\temp\'* | 'c:\windows\systemtemp\'*) ;;
      *) fail "the temporary copy ran from $windows, not from the system's temporary folder" ;;
    esac
    mode=$(stat -c %a "$folder")
    [[ $mode == *0 ]] || fail "the temporary copy's folder $windows is open to other users (permissions $mode)"
    # A removal is the path (after "\??\") and an empty new name; the file holds "\" as "\\".
    # Windows names are compared ignoring case, as Windows does.
    rest=${pending,,}
    for entry in "$windows\\cwp-uninstall.exe" "$windows"; do
      entry=${entry//\\/\\\\}
      entry='\\??\\'${entry,,}'\0\0'
      [[ $rest == *"$entry"* ]] ||
        fail "$windows is left, but PendingFileRenameOperations does not remove it file first, then folder:" \
          "\"$pending\""
      rest=${rest#*"$entry"}
    done
  done < <(copy_folders "$prefix")
  [ "$found" -gt 0 ] || fail "no temporary copy was left for the next restart"
}

# check_left PREFIX BEFORE EXPECTED: compared with BEFORE (drive_paths before the installation),
# drive C holds exactly the EXPECTED paths more (lines in any order), the uninstaller's temporary
# copies aside, and lacks nothing that was there.
check_left() {
  local now
  now=$(drive_paths "$1" | without_copies)
  check_lines "$(basename "$1"): what stays beside what was there before the installation" \
    "$(LC_ALL=C comm -13 <(printf '%s\n' "$2") <(printf '%s\n' "$now"))" "$(LC_ALL=C sort -u <<<"$3" | sed '/^$/d')"
  check_lines "$(basename "$1"): what was there before the installation and is gone" \
    "$(LC_ALL=C comm -23 <(printf '%s\n' "$2") <(printf '%s\n' "$now"))" ""
}

# product_registry PREFIX: the values of the settings key and of the uninstall key, each under
# the key's name; "(none)" for a key that does not exist.
product_registry() {
  local key
  for key in "$SETTINGS_KEY" "$UNINSTALL_KEY"; do
    printf '[%s]\n' "$key"
    registry_values "$1" "$key" || echo "(none)"
  done
}

# --- DLLs planted beside a program ----------------------------------------------------------
# Shared by the tests that plant copies of the test DLL (PLANTED_DLL, tests/e2e/planted) under
# the names of system DLLs where a program of ours runs. Each copy leaves "<its path>.loaded"
# beside itself when anything loads it.

# The names planted.
PLANTED_NAMES=(
  # The system DLLs the setup and the word processor call themselves.
  user32 gdi32 shell32 ole32 advapi32
  # DLLs that Wine's own loads in turn: a program that imported user32 or shell32 directly took
  # each of these from its folder before its first statement.
  version uxtheme imm32 shcore shlwapi combase rpcrt4 win32u sechost ucrtbase
  # Names often planted on Windows.
  dwmapi cryptbase userenv propsys comctl32 winmm oleacc
)

# planted_overrides: WINEDLLOVERRIDES preferring a planted copy (native first) for those names,
# as Windows' search would take a DLL from the program's folder; the rest as set above.
planted_overrides() {
  local names
  names=$(IFS=,; echo "${PLANTED_NAMES[*]}")
  printf '%s=n,b;%s\n' "$names" "$WINEDLLOVERRIDES"
}

# planted_files: the planted DLLs' file names, one a line.
planted_files() {
  printf '%s.dll\n' "${PLANTED_NAMES[@]}"
}

# plant_dlls FOLDER: a copy of the test DLL under each planted name in that (Linux) folder.
plant_dlls() {
  : "${PLANTED_DLL:?PLANTED_DLL must name the planted test DLL (tests/e2e/planted)}"
  local name
  for name in "${PLANTED_NAMES[@]}"; do cp "$PLANTED_DLL" "$1/$name.dll"; done
}

# planted_markers FOLDER: the markers of the planted DLLs loaded from anywhere below that (Linux)
# folder, one path a line, sorted.
planted_markers() {
  find "$1" -iname '*.dll.loaded' | LC_ALL=C sort
}

# probe_planted PREFIX FOLDER: the proof that a test of planted DLLs can fail. The probe
# load_by_name.exe (LOAD_BY_NAME), a program that leaves the DLL search as it is, run from that
# (Linux) folder of the prefix with Wine preferring the planted copies, loads every planted DLL
# lying there. The probe and its markers are removed again.
probe_planted() {
  : "${LOAD_BY_NAME:?LOAD_BY_NAME must name the probe load_by_name.exe (tests/e2e/planted)}"
  local prefix=$1 folder=$2 output=$TEST_DIR/probe.txt dll
  local -a dlls
  mapfile -t dlls < <(planted_files)
  cp "$LOAD_BY_NAME" "$folder/load_by_name.exe"
  WINEDLLOVERRIDES=$(planted_overrides) run_setup "$prefix" 60 "$folder/load_by_name.exe" "${dlls[@]}" >"$output"
  [ "$RUN_STATUS" -eq 0 ] || fail "the probe in $folder ended with exit code $RUN_STATUS"
  for dll in "${dlls[@]}"; do
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll.loaded")" ] || {
      cat "$output" >&2
      fail "Wine did not load the planted $dll from $folder for a program that leaves the search as it is:" \
        "the test proves nothing for it"
    }
  done
  rm -f "$folder/load_by_name.exe" "$folder"/*.loaded
}
