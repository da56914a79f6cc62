#!/usr/bin/env bash
# The benchmark: our silent installation against a peer installer (NSIS, two ways) and against
# floors written the plainest way, under wine64; the time to the wizard on screen against an
# empty window; and the growth with a payload ten times larger. Installs what it needs (as
# root), builds everything into build/bench/ and prints one table. Not one of the tests.
#
#   bench/run.sh [--rounds N] [--quick] [--no-growth] [--no-wizard]
#
#   --rounds N   rounds of measurement (default 7); every program runs once per round
#   --quick      a short smoke run: 2 rounds
#   --no-growth  without the payload ten times larger
#   --no-wizard  without the time to the wizard
#
# Our setup is rebuilt from the current tree at every call (an incremental build, so a change
# to the setup is measured by simply running this again); the payloads, the peer installers,
# the floors, the helper programs and the template prefix are remade only when their sources
# change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/bench
work=$root/build/bench
logs=$work/logs
rounds=7
options=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=${2:?--rounds needs a number}; shift ;;
    --quick) rounds=2 ;;
    --no-growth | --no-wizard) options+=("$1") ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "run.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: --rounds needs a whole number above 0" >&2; exit 2; }
growth=1
wizard=1
for option in "${options[@]}"; do
  [ "$option" = --no-growth ] && growth=0
  [ "$option" = --no-wizard ] && wizard=0
done
scales=(1)
[ "$growth" = 1 ] && scales+=(10)
began=$SECONDS
# The manifests' local times are read as UTC by every step: the dates that the staged files,
# the floors and the checks use agree with those our setup gives.
export TZ=UTC
mkdir -p "$work" "$logs"

# step NAME COMMAND...: runs one build step with its messages in a log, shown on failure.
step() {
  local name=$1
  shift
  if ! "$@" >"$logs/$name.log" 2>&1; then
    tail -n 30 "$logs/$name.log" >&2
    echo "run.sh: $name failed (log: $logs/$name.log)" >&2
    exit 1
  fi
}

# fresh STAMP KEY: whether STAMP already holds KEY (the sums of a step's inputs); the step
# writes KEY into STAMP once it has succeeded.
fresh() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
sums() { cat "$@" | sha256sum | cut -c1-32; }

# 1. What the benchmark needs beyond the build's own packages: NSIS and Python.
"$root/scripts/install-deps.sh"
missing=()
for package in nsis python3; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "run.sh: run as root to install: ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >"$logs/apt.log" 2>&1 ||
    { apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; }
fi
# Compilers and flags of the environment are not taken (as for the release).
unset CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS
mingw=x86_64-w64-mingw32-gcc-posix
win_flags=(-O2 -Wall -Wextra -Werror -DUNICODE -D_UNICODE -static -s)

# 2. The payloads: one of the product's shape, one ten times larger.
dll_list=$(ls -l /usr/lib/gcc/*-w64-mingw32/12-posix/*.dll /usr/*-w64-mingw32/lib/libwinpthread-1.dll 2>/dev/null || true)
payload_inputs=$(sums "$bench/make_payload.py" "$root/resources/payload/payload.manifest" \
  "$root/resources/payload/Licence.txt" <(echo "$dll_list"))
for scale in "${scales[@]}"; do
  payload=$work/payload-$scale
  if ! fresh "$payload.key" "$payload_inputs"; then
    echo "making the payload, scale $scale"
    rm -rf "$payload"
    step "payload-$scale" python3 "$bench/make_payload.py" "$payload" --scale "$scale"
    echo "$payload_inputs" >"$payload.key"
  fi
done

# 3. Our setup, from the current tree, with each payload in place of the stand-in one.
for scale in "${scales[@]}"; do
  build=$work/setup-$scale
  if ! grep -q '^CORVELLE_BUILD_BENCH_TOOLS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    step "configure-$scale" cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" -DCORVELLE_BUILD_TESTS=OFF \
      -DCORVELLE_BUILD_BENCH_TOOLS=ON \
      -DCORVELLE_PAYLOAD_DIR="$work/payload-$scale" -DCORVELLE_PAYLOAD_MANIFEST="$work/payload-$scale/payload.manifest"
  fi
  echo "building our setup, scale $scale"
  targets=(setup)
  # The timing of the uninstaller's planning from long logs, with the first build.
  [ "$scale" = 1 ] && targets+=(uninstall_planning)
  step "setup-$scale" cmake --build "$build" --target "${targets[@]}" -j2
done

# 4. The helper programs: the idle program, the empty window, the launcher, the checker (all
#    for Windows) and the measuring program (for Linux).
tools=$work/tools
tool_inputs=$(sums "$bench"/tools/*.c)
if ! fresh "$tools.key" "$tool_inputs"; then
  echo "building the helper programs"
  mkdir -p "$tools"
  step tools bash -c "set -e
    $mingw ${win_flags[*]} -mwindows -municode -o '$tools/idle.exe' '$bench/tools/idle.c' -lole32
    $mingw ${win_flags[*]} -mwindows -municode -o '$tools/empty_window.exe' '$bench/tools/empty_window.c'
    $mingw ${win_flags[*]} -municode -o '$tools/launcher.exe' '$bench/tools/launcher.c'
    $mingw ${win_flags[*]} -o '$tools/verify.exe' '$bench/tools/verify.c' -lole32 -luuid -lshell32
    gcc -O2 -Wall -Wextra -Werror -o '$tools/measure' '$bench/tools/measure.c'"
  echo "$tool_inputs" >"$tools.key"
fi

# 5. The floors, for each payload.
floor_sources=("$bench"/floors/*.c "$bench"/floors/*.h "$bench/floors/pack_floor.py")
for scale in "${scales[@]}"; do
  floors=$work/floors-$scale
  floor_inputs=$(sums "${floor_sources[@]}" <(echo "$payload_inputs"))
  fresh "$floors.key" "$floor_inputs" && continue
  echo "building the floors, scale $scale"
  rm -rf "$floors"
  mkdir -p "$floors"
  step "floors-$scale" bash -c "set -e
    cd '$floors'
    python3 '$bench/floors/pack_floor.py' '$work/payload-$scale' files.raw files.z
    for kind in raw z; do
      printf 'FILES RCDATA \"%s\"\n' \"\$PWD/files.\$kind\" >files-\$kind.rc
      x86_64-w64-mingw32-windres files-\$kind.rc -O coff -o files-\$kind.o
    done
    flags='${win_flags[*]} -mwindows -municode'
    $mingw \$flags -o write_only.exe '$bench/floors/write_only.c' '$bench/floors/floor_files.c' files-raw.o
    $mingw \$flags -o inflate_write.exe '$bench/floors/inflate_write.c' '$bench/floors/inflate.c' \
      '$bench/floors/floor_files.c' files-z.o -lz
    $mingw \$flags -o whole_job.exe '$bench/floors/whole_job.c' '$bench/floors/inflate.c' \
      '$bench/floors/floor_files.c' files-z.o -lz -lole32 -luuid -lshell32
    $mingw \$flags -o start_only.exe '$bench/floors/start_only.c'
    rm -f files.raw files.z files-*.o"
  echo "$floor_inputs" >"$floors.key"
done

# 6. The peer installer, from our NSIS script, one stream per file and solid.
peer=$work/peer-1
peer_inputs=$(sums "$bench/peer/peer.nsi" "$bench/peer/stage.py" <(echo "$payload_inputs") <(makensis -VERSION))
if ! fresh "$peer.key" "$peer_inputs"; then
  echo "building the peer installers"
  rm -rf "$peer"
  mkdir -p "$peer"
  step peer bash -c "set -e
    python3 '$bench/peer/stage.py' '$work/payload-1' '$peer'
    makensis -V2 -INPUTCHARSET UTF8 -DFILES='$peer/files.nsh' -DOUTFILE='$peer/peer_stream.exe' '$bench/peer/peer.nsi'
    makensis -V2 -INPUTCHARSET UTF8 -DSOLID -DFILES='$peer/files.nsh' -DOUTFILE='$peer/peer_solid.exe' \
      '$bench/peer/peer.nsi'"
  echo "$peer_inputs" >"$peer.key"
fi

# 7. The template prefix that every run copies, and its twin with Wine's X11 driver for the
#    runs that show the wizard.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
prefix_inputs=$(sums "$root/tests/e2e/make_prefix.sh" <(/usr/lib/wine/wine64 --version))
if ! fresh "$work/template.key" "$prefix_inputs"; then
  echo "making the template prefix"
  step template "$root/tests/e2e/make_prefix.sh" "$work/template"
  rm -rf "$work/template-x11"
  cp -a "$work/template" "$work/template-x11"
  step template-x11 env WINEPREFIX="$work/template-x11" HOME="$work/template-x11/.home" bash -c '
    /usr/lib/wine/wine64 reg add "HKCU\Software\Wine\Drivers" /v Graphics /d x11 /f
    wineserver -k || true
    wineserver -w || true'
  echo "$prefix_inputs" >"$work/template.key"
fi

# 8. The measurements, on a virtual display of their own for the wizard.
xvfb_pid=
finish() {
  WINEPREFIX=$work/run wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap finish EXIT
display_args=()
if [ "$wizard" = 1 ]; then
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "run.sh: the virtual display did not start" >&2; exit 1; }
  display_args=(--display ":$(head -n 1 "$work/display")")
fi
echo "built in $((SECONDS - began)) s; measuring, $rounds rounds"
python3 "$bench/bench.py" "$work" --rounds "$rounds" "${options[@]}" "${display_args[@]}"
echo "bench/run.sh took $((SECONDS - began)) s in all."
