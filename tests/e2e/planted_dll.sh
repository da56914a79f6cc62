#!/usr/bin/env bash
# A setup run from a downloads folder loads no DLL that lies beside it under a system DLL's
# name, even with Wine told to prefer such a copy to its own, and still installs everything.
source "$(dirname "$0")/lib.sh"
# File dates are compared in local time: the setup and the checks share one time zone.
export TZ=Europe/Paris

new_prefix downloads
prefix=$PREFIX
downloads=$(linux_path "$prefix" 'C:\Downloads')
mkdir -p "$downloads"
cp "$SETUP_EXE" "$downloads/setup.exe"
# The planted DLLs (PLANTED_NAMES).
plant_dlls "$downloads"

# markers: the planted DLLs that have been loaded, one name a line.
markers() {
  (cd "$downloads" && find . -maxdepth 1 -iname '*.dll.loaded' -printf '%f\n' | sed 's/\.loaded$//' | LC_ALL=C sort -f)
}

# 1. The proof that the test can fail: a program in the same folder that leaves the search as
#    it is loads every planted DLL in place of Wine's.
probe_planted "$prefix" "$downloads"

# 2. The setup from the same folder: it loads none of them and installs as usual.
dest=$(special_folder "$prefix" 38)\\Corvelle
root=$(special_folder "$prefix" 35)\\Corvelle
WINEDLLOVERRIDES=$(planted_overrides) run_setup "$prefix" 120 "$downloads/setup.exe" /S
loaded=$(markers)
[ -z "$loaded" ] || fail "setup.exe loaded the planted $(echo $loaded) from its own folder"
[ "$RUN_STATUS" -eq 0 ] || fail "exit code $RUN_STATUS, expected 0"
check_payload_files "$prefix" "$dest" "$root\\Public"
[ -f "$(linux_path "$prefix" "$dest\\Install.log")" ] || fail "no Install.log in $dest"
echo "PASS [$TEST_NAME]: none of the ${#PLANTED_NAMES[@]} planted DLLs loaded (each one does for the probe);" \
  "installed into $dest with exit code 0"
