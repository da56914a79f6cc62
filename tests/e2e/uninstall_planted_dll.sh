#!/usr/bin/env bash
# The uninstaller, "cwp.exe -ui /S", loads no DLL named like a system one, neither from the
# installed folder nor from its temporary copy's folder, where a watcher copies them the moment
# that folder appears, as a program of the same user could; even with Wine told to prefer such
# a copy to its own. It still removes the installation, and only the planted DLLs stay.
source "$(dirname "$0")/lib.sh"
# An edited template is told from an installed one by its date against the install stamp: the
# uninstaller and the test share one time zone.
export TZ=Europe/Paris
command -v inotifywait >/dev/null || fail "inotifywait is missing (scripts/install-deps.sh installs inotify-tools)"

# --- The watcher ----------------------------------------------------------------------------
# It watches the temporary folders where the uninstaller may make its copy's folder (the user's,
# and the system's when it runs with administrator rights) and copies every planted DLL into
# each new Corvelle-uninstall-* folder as soon as Linux reports it, one line per folder in
# WATCH_LOG: the folder, how far the copy was then, and the DLLs that lay there afterwards.

WATCH_LOG=$TEST_DIR/watcher.log
WATCH_PIDS=()

# start_watcher FOLDER...: starts watching those (Linux) folders, and returns once the watches
# are in place.
start_watcher() {
  local stock=$TEST_DIR/stock fifo=$TEST_DIR/watcher.fifo deadline=$((SECONDS + 20))
  rm -rf "$stock" "$fifo" "$WATCH_LOG" "$TEST_DIR/watcher.err"
  mkdir -p "$stock"
  plant_dlls "$stock"
  : >"$WATCH_LOG"
  mkfifo "$fifo"
  inotifywait -m -e create -e moved_to --format '%w%f' "$@" >"$fifo" 2>"$TEST_DIR/watcher.err" &
  WATCH_PIDS+=($!)
  fill_new_folders "$stock" <"$fifo" &
  WATCH_PIDS+=($!)
  until grep -q 'Watches established' "$TEST_DIR/watcher.err"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the watcher did not start: $(cat "$TEST_DIR/watcher.err")"
    sleep 0.1
  done
}

# fill_new_folders STOCK: reads the new paths from inotifywait and plants the DLLs of STOCK into
# each new folder of a temporary copy, with a single cp to be as quick as can be.
fill_new_folders() {
  local stock=$1 path state
  while IFS= read -r path; do
    [[ ${path##*/} == Corvelle-uninstall-* ]] && [ -d "$path" ] || continue
    cp "$stock"/*.dll "$path/" 2>>"$TEST_DIR/watcher.err" || true
    # Whether the uninstaller had written its copy's file by then.
    if [ -e "$path/cwp-uninstall.exe" ]; then
      state="after the copy's file was written"
    else
      state="before the copy's file was written"
    fi
    printf '%s\t%s\t%s\n' "$path" "$state" "$(cd "$path" && ls -- *.dll 2>/dev/null | tr '\n' ' ')" >>"$WATCH_LOG"
  done
}

stop_watcher() {
  local pid
  for pid in "${WATCH_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${WATCH_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  WATCH_PIDS=()
}
trap 'status=$?; stop_watcher; (exit $status); end_test' EXIT

# watched_line FOLDER: the watcher's line for that (Linux) folder, empty when it saw none.
watched_line() {
  awk -F'\t' -v folder="$1" '$1 == folder' "$WATCH_LOG"
}

# check_watched FOLDER: the watcher has planted every DLL in that folder.
check_watched() {
  local line dll
  line=$(watched_line "$1")
  [ -n "$line" ] || fail "the watcher did not fill $1: $(cat "$TEST_DIR/watcher.err")"
  for dll in $(planted_files); do
    [[ " $(cut -f3 <<<"$line") " == *" $dll "* ]] || fail "the watcher did not plant $dll in $1: $line"
  done
}

# --- The case -------------------------------------------------------------------------------

begin_uninstall_case watched
dest_levels=$(missing_levels "$prefix" "$dest")
run_setup "$prefix" 120 "$SETUP_EXE" /S
[ "$RUN_STATUS" -eq 0 ] || fail "setup.exe /S: exit code $RUN_STATUS, expected 0"
program_folder=$(linux_path "$prefix" "$dest")
[ -f "$program_folder/cwp.exe" ] || fail "no cwp.exe in $dest"
plant_dlls "$program_folder"
# The temporary folders of the user and of the system (C:\windows\SystemTemp too where it exists).
temp_folders=()
for folder in "$prefix"/drive_c/users/*/Temp "$prefix"/drive_c/windows/{temp,systemtemp}; do
  [ -d "$folder" ] && temp_folders+=("$folder")
done
[ -d "$prefix/drive_c/windows/temp" ] && [ "${#temp_folders[@]}" -ge 2 ] ||
  fail "expected the user's and the system's temporary folders, found: ${temp_folders[*]}"
start_watcher "${temp_folders[@]}"

# 1. The proof that the test can fail: the probe, a program that leaves the DLL search as it is,
#    loads every planted DLL from the installed folder, and from a folder the watcher filled in
#    each temporary folder, named like a copy's folder.
probe_planted "$prefix" "$program_folder"
for temp in "${temp_folders[@]}"; do
  probe_folder=$temp/Corvelle-uninstall-0-0
  mkdir "$probe_folder"
  deadline=$((SECONDS + 20))
  until [ -n "$(watched_line "$probe_folder")" ]; do
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.1
  done
  check_watched "$probe_folder"
  probe_planted "$prefix" "$probe_folder"
  rm -rf "$probe_folder"
done
wait_prefix_end "$prefix"

# 2. The uninstallation, with the watcher on the look-out: its copy's folder is filled as soon
#    as it appears. The copy outlives the installed program (it removes it once it has ended),
#    so a folder the watcher names when "cwp.exe -ui" has ended was filled while the copy ran.
log=$TEST_DIR/uninstall.log
rm -f "$log"
WINEDLLOVERRIDES=$(planted_overrides) run_setup "$prefix" 60 "$dest\\cwp.exe" -ui /S "/LOG=Z:${log//\//\\}"
copies=$(awk -F'\t' '$1 !~ /\/Corvelle-uninstall-0-0$/' "$WATCH_LOG")
wait_prefix_end "$prefix"
stop_watcher
loaded=$(planted_markers "$prefix")
[ -z "$loaded" ] || fail "the uninstaller loaded planted DLLs, markers: $(echo $loaded)"
[ "$RUN_STATUS" -eq 0 ] || { cat "$log" >&2; fail "cwp.exe -ui /S: exit code $RUN_STATUS, expected 0"; }
[ "$(wc -l <<<"$copies")" -eq 1 ] && [ -n "$copies" ] ||
  fail "the watcher filled $(grep -c . <<<"$copies") copy folders by the end of cwp.exe -ui, expected one:" \
    "$copies $(cat "$TEST_DIR/watcher.err")"
copy_folder=$(cut -f1 <<<"$copies")
check_watched "$copy_folder"
[ -f "$copy_folder/cwp-uninstall.exe" ] || fail "the watcher filled $copy_folder, which holds no temporary copy"

# What an uninstallation removes is gone; the planted DLLs keep the program folder.
check_copy_left_for_restart "$prefix"
mapfile -t dlls < <(planted_files)
check_left "$prefix" "$before" "$dest_levels
$(tree_paths "$dest" "${dlls[@]}")"
check_no_registry "$prefix"
echo "PASS [$TEST_NAME]: $case_name: none of the ${#PLANTED_NAMES[@]} planted DLLs loaded (each one does for the" \
  "probe in each watched folder); beside cwp.exe and in ${copy_folder#"$prefix/drive_c/"} (filled" \
  "$(cut -f2 <<<"$copies"), before cwp.exe -ui ended); exit code 0, the installation removed, the planted" \
  "DLLs alone kept with $dest"
