#!/usr/bin/env bash
# A full disk: a payload file that does not fit (the word processor, a template) ends a silent
# installation with exit code 2, and no earlier line of Install.log or Update.log is ever lost,
# whether the disk fills on a payload file or just before the logs are saved. The small disks
# are tmpfs mounts (so the test runs as root): one as drive E: (the destination E:\Corvelle),
# one on the data root C:\ProgramData\Corvelle, where Update.log lies.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

PAGE=$(getconf PAGESIZE)
DEST='E:\Corvelle'
MOUNTS=()

# unmount_disks: unmounts the test's small disks, the last mounted first; a disk still busy is
# detached all the same, so that nothing stays mounted after the test.
unmount_disks() {
  local i
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
    umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}" 2>/dev/null ||
      echo "cannot unmount ${MOUNTS[i]}" >&2
  done
  MOUNTS=()
}

# The clean-up, whatever happens: the prefixes' Wine servers end first (their programs may hold
# files on the small disks), then the disks are unmounted, then the usual clean-up runs with
# the test's status.
finish() {
  local status=$? prefix
  set +e
  for prefix in "${PREFIXES[@]}"; do
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
    WINEPREFIX=$prefix timeout 30 wineserver -w >/dev/null 2>&1
  done
  unmount_disks
  (exit "$status")
  end_test
}
trap finish EXIT

# mount_disk DIR KIB: a fresh tmpfs of that size on DIR.
mount_disk() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=${2}k,mode=0755" tmpfs "$1" || fail "cannot mount a tmpfs of $2 KiB on $1"
  MOUNTS+=("$1")
}

# free_bytes DIR: the room left on the disk that holds DIR.
free_bytes() {
  df -B1 --output=avail "$1" | tail -n 1 | tr -d ' '
}

# fill_disk DIR PAGES: a filler file at DIR takes all the room of its disk but PAGES pages.
fill_disk() {
  local filler=$1/filler.bin
  dd if=/dev/zero of="$filler" bs="$PAGE" >/dev/null 2>&1 || true  # ends on the full disk
  [ "$(free_bytes "$1")" -eq 0 ] || fail "the filler left $(free_bytes "$1") bytes free on $1"
  [ "$2" -eq 0 ] || truncate -s "-$(($2 * PAGE))" "$filler"
  [ "$(free_bytes "$1")" -eq $(($2 * PAGE)) ] ||
    fail "$1 has $(free_bytes "$1") bytes free, expected $(($2 * PAGE))"
}

# map_drive_e PREFIX DIR: DIR becomes the prefix's drive E:, and Windows there sees it.
map_drive_e() {
  ln -sfn "$2" "$1/dosdevices/e:"
  touch "$2/seen-by-wine.txt"
  HOME=$1/.home WINEPREFIX=$1 timeout --kill-after=10 60 "$WINE64" cmd /c dir 'E:\' 2>/dev/null |
    grep -q 'seen-by-wine\.txt' || fail "Wine does not see $2 as drive E:"
  rm "$2/seen-by-wine.txt"
}

# e_path DIR WINDOWS_PATH: where a path of drive E: (mapped to DIR) lies on the Linux side.
e_path() {
  local rest=${2#[Ee]:}
  printf '%s%s\n' "$1" "${rest//\\//}"
}

# names_in DIR: the names in a folder, sorted, one per line.
names_in() {
  (cd "$1" && find . -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
}

# check_same_file WHAT EXPECTED_COPY FILE: the file holds exactly the bytes of the copy.
check_same_file() {
  [ -f "$3" ] || fail "$1 is gone"
  cmp -s "$2" "$3" || {
    diff <(sed 's/\r$//' "$2") <(sed 's/\r$//' "$3") >&2 || true
    fail "$1 changed (lines above: < before, > after)"
  }
}

# check_partial_copy WHAT SOURCE FILE BYTES: the file holds the first BYTES bytes of the source,
# fewer than the source has: what fitted on the disk.
check_partial_copy() {
  local size
  [ -f "$3" ] || fail "$1 is missing"
  size=$(stat -c %s "$3")
  [ "$size" -eq "$4" ] || fail "$1 holds $size bytes, expected the $4 that fitted"
  [ "$size" -lt "$(stat -c %s "$2")" ] || fail "$1 is complete: the disk did not fill"
  cmp -s -n "$size" "$2" "$3" || fail "$1 does not hold the start of $2"
}

# A run killed before its clean-up may have left its disks mounted: they go first.
awk -v dir="$TEST_DIR/" 'index($2, dir) == 1 { print $2 }' /proc/mounts | LC_ALL=C sort -r |
  while IFS= read -r stale; do umount -l "$stale"; done
rm -rf "$TEST_DIR"/disk-*

# Mounting needs root; where it is refused the test cannot make a small disk.
mkdir -p "$TEST_DIR/disk-probe"
if ! mount -t tmpfs -o size=64k tmpfs "$TEST_DIR/disk-probe" 2>/dev/null; then
  echo "SKIP [$TEST_NAME]: cannot mount a tmpfs here (needs root); no small disk to fill"
  exit 0
fi
umount "$TEST_DIR/disk-probe"

# Case 1a: a first installation onto a disk too small for the word processor. The write of
# cwp.exe stops short where the disk is full; the run ends with exit code 2 and writes nothing
# after it. Install.log, written last into the destination, finds no room: the destination
# holds the partial cwp.exe alone, no Install.log and no half-made new one.
new_prefix too_small
prefix=$PREFIX
disk=$TEST_DIR/disk-too-small
cwp_size=$(stat -c %s "$CWP_EXE")
half_pages=$((cwp_size / PAGE / 2))
mount_disk "$disk" $((half_pages * PAGE / 1024))
map_drive_e "$prefix" "$disk"
root=$(special_folder "$prefix" 35)\\Corvelle
room=$(free_bytes "$disk")

run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$DEST"
[ "$RUN_STATUS" -eq 2 ] || fail "too small: exit code $RUN_STATUS, expected 2"
check_partial_copy "too small: $DEST\\cwp.exe" "$CWP_EXE" "$(e_path "$disk" "$DEST\\cwp.exe")" "$room"
check_lines "too small: the files in $DEST" "$(names_in "$(e_path "$disk" "$DEST")")" cwp.exe
[ ! -e "$(linux_path "$prefix" "$root\\Update.log")" ] || fail "too small: Update.log was written"
public=$(linux_path "$prefix" "$root\\Public")
[ ! -d "$public" ] || [ -z "$(find "$public" -type f)" ] || fail "too small: templates written after cwp.exe"
echo "PASS [$TEST_NAME]: too small: exit code 2; cwp.exe cut at $room of $cwp_size bytes, nothing after it," \
  "no room for Install.log and none left half-made"

# small_disks_prefix NAME DISK: a fresh prefix whose drive E: (1 MiB) and data root (2 MiB) are
# small disks of their own; sets prefix, disk, root, root_dir, install_log and update_log.
small_disks_prefix() {
  new_prefix "$1"
  prefix=$PREFIX
  disk=$TEST_DIR/$2
  mount_disk "$disk" 1024
  map_drive_e "$prefix" "$disk"
  root=$(special_folder "$prefix" 35)\\Corvelle
  root_dir=$(linux_path "$prefix" "$root")
  mkdir -p "$root_dir"
  mount_disk "$root_dir" 2048
  install_log=$(e_path "$disk" "$DEST\\Install.log")
  update_log=$root_dir/Update.log
}

# first_install_keeping_logs LABEL NAME: a first installation into $DEST that must succeed and
# log cwp.exe; copies of its Install.log and Update.log are kept as $TEST_DIR/NAME-*.log.
first_install_keeping_logs() {
  run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$DEST"
  [ "$RUN_STATUS" -eq 0 ] || fail "$1: first run: exit code $RUN_STATUS, expected 0"
  text_lines "$install_log" | grep -q -x -F "File Copy: $DEST\\cwp.exe" ||
    fail "$1: the first run did not log cwp.exe"
  check_update_log "$prefix" "$root"
  cp "$install_log" "$TEST_DIR/$2-Install.log"
  cp "$update_log" "$TEST_DIR/$2-Update.log"
}

# Case 1b: an earlier installation succeeded; then the word processor was removed and E: filled
# up to one page. Installing again, cwp.exe stops short: exit code 2, and the earlier
# Install.log and Update.log keep every byte (the new Install.log has no room).
small_disks_prefix after_install disk-after-install-e

first_install_keeping_logs "after install" after-install
rm "$(e_path "$disk" "$DEST\\cwp.exe")"
fill_disk "$disk" 1

run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$DEST"
[ "$RUN_STATUS" -eq 2 ] || fail "after install: second run: exit code $RUN_STATUS, expected 2"
check_partial_copy "after install: $DEST\\cwp.exe" "$CWP_EXE" "$(e_path "$disk" "$DEST\\cwp.exe")" "$PAGE"
check_same_file "after install: $DEST\\Install.log" "$TEST_DIR/after-install-Install.log" "$install_log"
check_same_file "after install: $root\\Update.log" "$TEST_DIR/after-install-Update.log" "$update_log"
check_lines "after install: the files in $DEST" "$(names_in "$(e_path "$disk" "$DEST")")" \
  "$(printf '%s\n' Install.log Licence.txt cwp.exe | LC_ALL=C sort)"
echo "PASS [$TEST_NAME]: after install: exit code 2; cwp.exe cut at one page; earlier Install.log and" \
  "Update.log kept byte for byte"

# Case 1c: the same installation, E: with room again, but a template removed and the data
# root (where Update.log lies) filled up to one page: the word processor is written whole, the
# template stops short, exit code 2; Update.log keeps every byte, and Install.log, saved again,
# holds the same lines.
template='Modèles de document\Commerce\Facture.rtf'
template_source=$(payload_records | awk -F'\t' -v name="$template" '$1 == name { print $2 }')
[ "$(stat -c %s "$template_source")" -gt "$PAGE" ] || fail "template: $template fits in one page"
rm "$disk/filler.bin"
rm "$root_dir/Public/${template//\\//}"
fill_disk "$root_dir" 1

run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$DEST"
[ "$RUN_STATUS" -eq 2 ] || fail "template: exit code $RUN_STATUS, expected 2"
cmp -s "$CWP_EXE" "$(e_path "$disk" "$DEST\\cwp.exe")" || fail "template: cwp.exe not written whole"
check_partial_copy "template: $root\\Public\\$template" "$template_source" \
  "$root_dir/Public/${template//\\//}" "$PAGE"
check_same_file "template: $root\\Update.log" "$TEST_DIR/after-install-Update.log" "$update_log"
check_same_file "template: $DEST\\Install.log" "$TEST_DIR/after-install-Install.log" "$install_log"
echo "PASS [$TEST_NAME]: template: exit code 2; $template cut at one page; Update.log kept byte for byte"

# Case 2: the payload fits but the logs do not. After a first installation, the disk of the
# destination, then that of the data root, is filled to the last page; installing again
# rewrites every file in place in the room it had, and the first thing that needs more room is
# the new log beside the old one.
small_disks_prefix logs_last disk-logs-last-e
stamp=$root_dir/Hidden/install_stamp

first_install_keeping_logs "logs last" logs-last

# 2a. E: full: the installation ends well (a log that cannot be saved is not reported), the
#     payload is rewritten, Update.log renewed, and Install.log keeps its bytes.
fill_disk "$disk" 0
run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$DEST"
[ "$RUN_STATUS" -eq 0 ] || fail "logs last, E: full: exit code $RUN_STATUS, expected 0"
cmp -s "$CWP_EXE" "$(e_path "$disk" "$DEST\\cwp.exe")" || fail "logs last, E: full: cwp.exe not rewritten whole"
check_same_file "logs last, E: full: $DEST\\Install.log" "$TEST_DIR/logs-last-Install.log" "$install_log"
check_lines "logs last, E: full: the files in $DEST" "$(names_in "$(e_path "$disk" "$DEST")")" \
  "$(printf '%s\n' Install.log Licence.txt cwp.exe | LC_ALL=C sort)"
check_update_log "$prefix" "$root"
! cmp -s "$TEST_DIR/logs-last-Update.log" "$update_log" || fail "logs last, E: full: Update.log not renewed"
cp "$update_log" "$TEST_DIR/logs-last-Update.log"
cp "$stamp" "$TEST_DIR/logs-last-install_stamp"
echo "PASS [$TEST_NAME]: logs last, E: full: exit code 0; Install.log kept byte for byte, nothing left beside it"

# 2b. The data root full, E: with room again: every template and snippet is rewritten and the
#     stamp renewed, so the run reaches the update log; its failure ends the run with exit
#     code 2, and Update.log keeps its bytes. Install.log is saved again with the same lines.
rm "$disk/filler.bin"
fill_disk "$root_dir" 0
run_setup "$prefix" 120 "$SETUP_EXE" /S "/D$DEST"
[ "$RUN_STATUS" -eq 2 ] || fail "logs last, data root full: exit code $RUN_STATUS, expected 2"
while IFS=$'\t' read -r name source time; do
  case $name in
    cwp.exe | Licence.txt) file=$(e_path "$disk" "$DEST\\$name") ;;
    *) file=$root_dir/Public/${name//\\//} ;;
  esac
  cmp -s "$source" "$file" || fail "logs last, data root full: $name not rewritten whole"
done < <(payload_records)
! cmp -s "$TEST_DIR/logs-last-install_stamp" "$stamp" || fail "logs last, data root full: stamp not renewed"
check_same_file "logs last, data root full: $root\\Update.log" "$TEST_DIR/logs-last-Update.log" "$update_log"
check_same_file "logs last, data root full: $DEST\\Install.log" "$TEST_DIR/logs-last-Install.log" "$install_log"
check_lines "logs last, data root full: the files in $root" "$(names_in "$root_dir")" \
  "$(printf '%s\n' Hidden Public Update.log cwp_common.dat filler.bin | LC_ALL=C sort)"
echo "PASS [$TEST_NAME]: logs last, data root full: exit code 2; Update.log kept byte for byte, nothing left" \
  "beside it; Install.log saved with the same lines"
