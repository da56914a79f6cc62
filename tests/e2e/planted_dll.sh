#!/usr/bin/env bash
# A setup run from a downloads folder loads no DLL that lies beside it under a system DLL's
# name, even with Wine told to prefer such a copy to its own, and still installs everything.
source "$(dirname "$0")/lib.sh"
: "${PLANTED_DLL:?PLANTED_DLL must name the planted test DLL (tests/e2e/planted)}"
: "${LOAD_BY_NAME:?LOAD_BY_NAME must name the probe load_by_name.exe (tests/e2e/planted)}"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

# The names planted. Each DLL leaves "<name>.dll.loaded" beside itself when loaded.
planted_names=(
  # The system DLLs the setup calls itself.
  user32 gdi32 shell32 ole32 advapi32
  # DLLs that Wine's own loads in turn: a setup that imported user32 or shell32 directly took
  # each of these from its folder before its first statement.
  version uxtheme imm32 shcore shlwapi combase rpcrt4 win32u sechost ucrtbase
  # Names often planted on Windows.
  dwmapi cryptbase userenv propsys comctl32 winmm
)
overrides=$(IFS=,; echo "${planted_names[*]}")
# Native first for the planted names, as Windows' search would take a DLL from the program's
# folder; the rest as lib.sh sets it.
planted_overrides="$overrides=n,b;$WINEDLLOVERRIDES"

new_prefix downloads
prefix=$PREFIX
downloads=$(linux_path "$prefix" 'C:\Downloads')
mkdir -p "$downloads"
cp "$SETUP_EXE" "$downloads/setup.exe"
cp "$LOAD_BY_NAME" "$downloads/load_by_name.exe"
dll_names=()
for name in "${planted_names[@]}"; do
  cp "$PLANTED_DLL" "$downloads/$name.dll"
  dll_names+=("$name.dll")
done

# markers: the planted DLLs that have been loaded, one name a line.
markers() {
  (cd "$downloads" && find . -maxdepth 1 -iname '*.dll.loaded' -printf '%f\n' | sed 's/\.loaded$//' | LC_ALL=C sort -f)
}

# 1. The proof that the test can fail: a program in the same folder that leaves the search as
#    it is loads every planted DLL in place of Wine's.
probe=$TEST_DIR/probe.txt
WINEDLLOVERRIDES=$planted_overrides run_setup "$prefix" 60 "$downloads/load_by_name.exe" "${dll_names[@]}" >"$probe"
[ "$RUN_STATUS" -eq 0 ] || fail "the probe ended with exit code $RUN_STATUS"
loaded=$(markers)
for dll in "${dll_names[@]}"; do
  grep -qixF "$dll" <<<"$loaded" || {
    cat "$probe" >&2
    fail "Wine did not load the planted $dll for a program that leaves the search as it is: the test proves nothing for it"
  }
done
rm -f "$downloads"/*.loaded

# 2. The setup from the same folder: it loads none of them and installs as usual.
dest=$(special_folder "$prefix" 38)\\Corvelle
root=$(special_folder "$prefix" 35)\\Corvelle
WINEDLLOVERRIDES=$planted_overrides run_setup "$prefix" 120 "$downloads/setup.exe" /S
loaded=$(markers)
[ -z "$loaded" ] || fail "setup.exe loaded the planted $(echo $loaded) from its own folder"
[ "$RUN_STATUS" -eq 0 ] || fail "exit code $RUN_STATUS, expected 0"
check_payload_files "$prefix" "$dest" "$root\\Public"
[ -f "$(linux_path "$prefix" "$dest\\Install.log")" ] || fail "no Install.log in $dest"
echo "PASS [$TEST_NAME]: none of the ${#planted_names[@]} planted DLLs loaded (each one does for the probe);" \
  "installed into $dest with exit code 0"
