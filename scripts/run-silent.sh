#!/usr/bin/env bash
# The main job: installs what is missing, builds, then runs the x86_64 setup silently under Wine
# in a throw-away prefix and prints what it installed and its exit code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-run.XXXXXX")
prefix=$work/prefix
"$root/tests/e2e/make_prefix.sh" "$prefix" >/dev/null
export WINEPREFIX=$prefix WINEDEBUG=-all HOME=$prefix/.home
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
wine64=/usr/lib/wine/wine64
driver=$root/build/x86_64/tests/e2e/driver/ui_driver.exe
product="Traitement de texte Corvelle"
settings_key='HKCU\Software\Corvelle Word Processor\Install'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvelle Word Processor'

# unix_path WINDOWS_PATH: where a path of drive C lies in the prefix.
unix_path() {
  local rest=${1#[Cc]:}
  printf '%s/drive_c%s\n' "$prefix" "${rest//\\//}"
}

# registry_key KEY: the key's values, one "NAME (TYPE) = VALUE" line each, or a note that the
# key is absent.
registry_key() {
  local file=$work/key.reg name value
  if ! "$wine64" reg export "$1" "Z:${file//\//\\}" /y >/dev/null 2>&1; then
    echo "  (no such key)"
    return
  fi
  iconv -f UTF-16LE -t UTF-8 "$file" | sed -e 's/\r$//' | grep '^"' | while IFS= read -r line; do
    name=${line#\"}
    name=${name%%\"=*}
    value=${line#*\"=}
    case $value in
      \"*)
        value=${value#\"}
        value=${value%\"}
        value=${value//\\\"/\"}
        echo "  $name (REG_SZ) = ${value//\\\\/\\}" ;;
      dword:*) echo "  $name (REG_DWORD) = $((16#${value#dword:}))" ;;
      *) echo "  $name = $value" ;;
    esac
  done
}

# text_file TITLE PATH [LINES]: the first LINES lines of a setup text file (all by default).
text_file() {
  local file
  file=$(unix_path "$2")
  echo
  if [ ! -f "$file" ]; then
    echo "$1: none ($2)"
    return
  fi
  echo "$1 ($2, $(wc -l <"$file") lines):"
  # sed stops after the lines wanted itself: "| head" could end sed with SIGPIPE, which the
  # script's pipefail would take for a failure.
  sed -e 's/\r$//' -e 's/\t/<TAB>/g' -e 's/^/  /' -e "${3:-100000}q" "$file"
}

(cd "$prefix/drive_c" && find . -path ./windows -prune -o -type f -print | sort) >"$work/before"
set +e
timeout --kill-after=10 300 "$wine64" "$root/build/x86_64/setup.exe" /S "$@"
status=$?
set -e
wineserver -w || true
(cd "$prefix/drive_c" && find . -path ./windows -prune -o -type f -print | sort) >"$work/after"

# The program folder: the one remembered in the registry, else the first destination switch,
# else the default.
dest=$(registry_key "$settings_key" | sed -n 's/^  MAINDIR (REG_SZ) = //p')
if [ -z "$dest" ]; then
  dest='C:\Program Files\Corvelle'
  for argument in "$@"; do
    case $argument in [-/][dD]*) dest=${argument:2}; dest=${dest%\\}; break ;; esac
  done
fi
data_root='C:\ProgramData\Corvelle'

echo "Program folder $dest:"
if [ -d "$(unix_path "$dest")" ]; then
  (cd "$(unix_path "$dest")" && find . -maxdepth 1 -type f -printf '  %f  (%s bytes)\n' | sort)
  # A portable copy keeps its templates and snippets in the program folder itself.
  public=$dest
else
  echo "  (missing)"
fi
if [ -d "$(unix_path "$data_root")" ]; then
  echo
  echo "Data folder $data_root:"
  (cd "$(unix_path "$data_root")" &&
    find . -type f ! -path './Public/*' -printf '  %P  (%s bytes)\n' | tr '/' '\\' | sort)
  public=$data_root\\Public
fi
for kind in "Modèles de document" "Collections d'inserts"; do
  folder=$(unix_path "${public:-$dest}\\$kind")
  [ -d "$folder" ] || continue
  echo
  echo "${public:-$dest}\\$kind: $(find "$folder" -type f | wc -l) files"
  (cd "$folder" && find . -mindepth 1 -type d -printf '%P\n' | sort | while IFS= read -r sub; do
    [ -n "$(find "$sub" -maxdepth 1 -type f)" ] || continue
    printf '  %s\\  %s files, e.g. %s\n' "${sub//\//\\}" "$(find "$sub" -maxdepth 1 -type f | wc -l)" \
      "$(find "$sub" -maxdepth 1 -type f -printf '%f\n' | sort | sed -n '1,2p' | paste -sd '|' | sed 's/|/, /')"
  done)
done

echo
echo "Shortcuts:"
links=$(cd "$prefix/drive_c" && find . -path ./windows -prune -o -name "$product.lnk" -print |
  sed -e 's|^\./|C:\\|' -e 's|/|\\|g' | sort)
if [ -z "$links" ]; then
  echo "  (none)"
else
  while IFS= read -r link; do
    echo "  $link"
    [ -f "$driver" ] && "$wine64" "$driver" read-shortcut "$link" 2>/dev/null | sed 's/^/      /'
  done <<<"$links"
fi

echo
echo "Registry $settings_key:"
registry_key "$settings_key"
echo "Registry $uninstall_key:"
registry_key "$uninstall_key"

text_file Install.log "$dest\\Install.log"
text_file Update.log "$data_root\\Update.log" 6

# Anything else that the run wrote: outside the folders above, nothing is expected.
others=$(comm -13 "$work/before" "$work/after" | sed 's|^\./|C:/|' | tr '/' '\\' |
  grep -v -i -F -e "$dest\\" -e "$data_root\\" -e "$product.lnk" || true)
if [ -n "$others" ]; then
  echo
  echo "Other files written:"
  sed 's/^/  /' <<<"$others"
fi
echo
echo "setup.exe /S exit code: $status"
