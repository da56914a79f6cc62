#!/usr/bin/env bash
# Pictures of the wizard window, to look at by eye: installs what is missing, builds, then runs
# the x86_64 setup under Wine with its X11 graphics driver on a virtual display of its own
# (Xvfb), at 96 and at 144 dots per inch, and takes with the UI driver every page from the
# welcome page to the finished page (Next on the ready page installs) and the cancel question,
# then the installed uninstaller's question and last message. Last, the same setup started
# without administrator rights (Wine run as an ordinary Linux user whose program-files and common
# data folders are read-only): its destination page, and its refusal of a folder it may not write.
# Not one of the tests: nothing is checked here.
#
#   scripts/screenshots.sh     pictures in build/screenshots/96dpi/ and build/screenshots/144dpi/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# /usr/local/bin/convert turns the driver's BMP files into PNG files by handing them to
# ImageMagick, the one need of this script beyond those of the build.
if ! dpkg-query -W -f='${Status}' imagemagick 2>/dev/null | grep -q 'install ok installed'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "screenshots: run as root to install imagemagick" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q imagemagick
fi
"$root/scripts/build.sh"

setup=$root/build/x86_64/setup.exe
driver=$root/build/x86_64/tests/e2e/driver/ui_driver.exe
wine64=/usr/lib/wine/wine64
convert=/usr/local/bin/convert
setup_title="Installation du traitement de texte Corvelle (Version Light)"
product="Traitement de texte Corvelle"  # the uninstaller's boxes bear the product's name
title=$setup_title
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-shots.XXXXXX")
# The ordinary user's prefixes and pictures lie where that user can reach them.
standard_user=corvelle-standard
standard_work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-shots-standard.XXXXXX")
chmod 755 "$standard_work"
id "$standard_user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$standard_user"
# The driver writes its pictures here, as root or as that user.
mkdir "$standard_work/pictures"
chown "$standard_user:" "$standard_work/pictures"
prefixes=()
standard_prefixes=()
xvfb_pid=
# Ends what the script started: the Wine servers of its prefixes (and every program in them),
# then the display.
finish() {
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; done
  for prefix in "${standard_prefixes[@]}"; do as_standard "$prefix" wineserver -k >/dev/null 2>&1 || true; done
  rm -rf "$standard_work"
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# as_standard PREFIX COMMAND [ARGS...]: the command as the ordinary user, in that prefix.
as_standard() {
  local prefix=$1
  shift
  runuser -u "$standard_user" -- env HOME="$prefix/.home" WINEPREFIX="$prefix" WINEDEBUG="$WINEDEBUG" \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES" DISPLAY="$DISPLAY" "$@"
}

# drive COMMAND [OPTIONS...]: the UI driver in the current prefix, with a time limit of its own;
# in the ordinary user's prefix (standard_prefix set) as that user, from its copy there.
standard_prefix=
drive() {
  if [ -n "$standard_prefix" ]; then
    as_standard "$standard_prefix" timeout --kill-after=10 300 "$wine64" 'C:\users\Public\Downloads\ui_driver.exe' "$@"
    return
  fi
  timeout --kill-after=10 300 "$wine64" "$driver" "$@"
}

# windows_titled [DRIVER_OPTIONS...]: the handles of the top-level windows with the setup's title.
windows_titled() { drive list-windows --title "$title" "$@" | sed -n 's/^window: //p'; }

# shown_window KIND: waits until a shown window of that kind bears the setup's title and prints
# its handle: the wizard (a window with an owner, no message box) or a message box.
shown_window() {
  local deadline=$((SECONDS + 60)) window info
  while [ "$SECONDS" -lt "$deadline" ]; do
    for window in $(if [ "$1" = box ]; then windows_titled --class '#32770'; else windows_titled; fi); do
      info=$(drive window-info --window "$window" 2>/dev/null) || continue
      grep -qx 'shown: yes' <<<"$info" || continue
      if [ "$1" = box ] || ! grep -qx -e 'owner: none' -e 'class: #32770' <<<"$info"; then
        echo "$window"
        return 0
      fi
    done
  done
  echo "screenshots: no $1 window with the title \"$title\" within 60 seconds" >&2
  return 1
}

# shoot WINDOW NAME: the window as the screen shows it, as NAME.png in the current folder of
# pictures.
shoot() {
  local bmp=$standard_work/pictures/$2.bmp
  drive screenshot --window "$1" "Z:${bmp//\//\\}" >/dev/null
  "$convert" "$bmp" "$out/$2.png"
}

click() { drive click --window "$wizard" --control-text "$1" --control-class Button >/dev/null; }

# 1. A display of its own: Xvfb picks a free display number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  cat "$work/xvfb.log" >&2
  echo "screenshots: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=:$(cat "$work/display")
export DISPLAY

# 2. At each resolution, a prefix of its own with Wine's X11 driver, and one walk through the
#    wizard.
for dpi in 96 144; do
  out=$root/build/screenshots/${dpi}dpi
  rm -rf "$out"
  mkdir -p "$out"
  prefix=$work/prefix-$dpi
  prefixes+=("$prefix")
  "$root/tests/e2e/make_prefix.sh" "$prefix" >/dev/null
  export WINEPREFIX=$prefix HOME=$prefix/.home
  # The template draws nothing (null driver); these pictures need the real one. The display has
  # no window manager: Wine draws the title bars and frames itself, as Windows would.
  "$wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null 2>&1
  "$wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The desktop of the running session was started with the null driver: a new session starts
  # it again with the X11 one.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w || true

  timeout --kill-after=10 300 "$wine64" "$setup" >"$work/setup-$dpi.log" 2>&1 &
  setup_pid=$!
  wizard=$(shown_window wizard)
  destination=$(drive special-folder 38 | sed 's/^folder: //')\\Corvelle
  echo "$dpi dpi: $(drive digit-height | tr '\n' ' ')$(drive window-info --window "$wizard" | grep '^client:')"

  # The welcome page, and the question of the close box above it (answered No).
  shoot "$wizard" page0
  drive close --window "$wizard" >/dev/null
  shoot "$(shown_window box)" question
  drive message-box --title "$title" --answer No >/dev/null

  # The licence, destination and ready pages.
  for page in 1 2 3; do
    click "&Suite >"
    shoot "$wizard" "page$page"
  done

  # Next on the ready page installs, in the blink of an eye. To see the installing page, a
  # folder takes the place of the licence file in the destination, so the setup stops there on
  # its question (Abort, Retry, Ignore) with the page shown; the folder is then removed and the
  # question answered Retry.
  blocked=$prefix/drive_c/${destination#[Cc]:\\}/Licence.txt
  blocked=${blocked//\\//}
  mkdir -p "$blocked"
  drive click --window "$wizard" --control-text "&Suite >" --control-class Button >/dev/null
  box=$(shown_window box)
  shoot "$wizard" page4
  shoot "$box" file-error
  rmdir "$blocked"
  drive message-box --title "$title" --answer Retry >/dev/null

  # The finished page once Next reads Finish; then Finish, with the launch box unticked.
  drive get-state --window "$wizard" --control-text "&Terminer" --control-class Button --timeout 120 >/dev/null
  shoot "$wizard" page5
  launch="&Lancer Traitement de texte Corvelle tout de suite"
  if [ "$(drive is-checked --window "$wizard" --control-text "$launch")" = "checked: yes" ]; then click "$launch"; fi
  click "&Terminer"
  for _ in $(seq 300); do
    kill -0 "$setup_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$setup_pid" 2>/dev/null; then
    echo "screenshots: setup.exe has not ended 30 seconds after Finish at $dpi dpi; ended now" >&2
  else
    status=0
    wait "$setup_pid" || status=$?
    [ "$status" -eq 0 ] || echo "screenshots: setup.exe ended with exit code $status at $dpi dpi" >&2
  fi

  # The uninstaller of the installed word processor: its question (Yes), then its last message.
  timeout --kill-after=10 120 "$wine64" "$destination\\cwp.exe" -ui >"$work/uninstall-$dpi.log" 2>&1 &
  uninstall_pid=$!
  title=$product
  shoot "$(shown_window box)" uninstall-question
  drive message-box --title "$title" --answer Yes >/dev/null
  shoot "$(shown_window box)" uninstall-done
  drive message-box --title "$title" --answer OK >/dev/null
  status=0
  wait "$uninstall_pid" || status=$?
  [ "$status" -eq 0 ] || echo "screenshots: the uninstaller ended with exit code $status at $dpi dpi" >&2
  title=$setup_title
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w || true

  # Without administrator rights: a copy of this prefix for the ordinary user, its program-files
  # and common data folders read-only; the destination page (the user's own folder, the line and
  # the shield button), then the program-files folder typed in and refused.
  standard_prefix=$standard_work/prefix-$dpi
  standard_prefixes+=("$standard_prefix")
  cp -a "$prefix" "$standard_prefix"
  rm -f "$standard_prefix/wineserver"
  downloads=$standard_prefix/drive_c/users/Public/Downloads
  mkdir -p "$downloads" "$standard_prefix/drive_c/users/$standard_user/AppData/Local"
  cp "$setup" "$downloads/setup.exe"
  cp "$driver" "$downloads/ui_driver.exe"
  chown -R "$standard_user:" "$standard_prefix"
  chmod -R a-w "$standard_prefix/drive_c/Program Files" "$standard_prefix/drive_c/Program Files (x86)" \
    "$standard_prefix/drive_c/ProgramData"
  as_standard "$standard_prefix" timeout --kill-after=10 300 "$wine64" 'C:\users\Public\Downloads\setup.exe' \
    >"$work/setup-standard-$dpi.log" 2>&1 &
  setup_pid=$!
  wizard=$(shown_window wizard)
  click "&Suite >"
  click "&Suite >"
  shoot "$wizard" page2-current-user
  own="C:\\users\\$standard_user\\AppData\\Local\\Programs\\Corvelle"
  drive set-text --window "$wizard" --control-class Edit --control-text "$own" --text 'C:\Program Files\Corvelle' >/dev/null
  drive click --window "$wizard" --control-text "&Suite >" --control-class Button >/dev/null
  shoot "$(shown_window box)" destination-refused
  drive message-box --title "$title" --answer OK >/dev/null
  drive close --window "$wizard" >/dev/null
  drive message-box --title "$title" --answer Yes >/dev/null
  wait "$setup_pid" || true
  as_standard "$standard_prefix" wineserver -k >/dev/null 2>&1 || true
  standard_prefix=
done

echo
echo "pictures:"
ls "$root/build/screenshots/96dpi/"*.png "$root/build/screenshots/144dpi/"*.png | sed 's/^/  /'
