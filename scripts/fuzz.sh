#!/usr/bin/env bash
# Runs one fuzz target for a while, natively (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), and says how far it went.
#
#   scripts/fuzz.sh TARGET [DURATION] [LIBFUZZER-OPTION...]
#     TARGET     one of fuzz/*_fuzz.cpp without the suffix (container, inflate, ...)
#     DURATION   90s, 30m, 4h or a number of seconds (default 10m)
#   scripts/fuzz.sh inflate 4h -runs=10000000     stops at whichever comes first
#
# The run starts from the checked-in corpus (fuzz/corpus/TARGET/) and keeps what it finds new in
# build/fuzz/corpus/TARGET/, so that a second run goes on from there. An input that makes the
# target fail is written to build/fuzz/findings/TARGET/; once the fault is mended, copy it into
# fuzz/corpus/TARGET/ under a name that says what it found, so that the tests replay it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET [DURATION] [LIBFUZZER-OPTION...]}
duration=${2:-10m}
shift $(( $# >= 2 ? 2 : 1 ))
case $duration in
  *h) seconds=$(( ${duration%h} * 3600 )) ;;
  *m) seconds=$(( ${duration%m} * 60 )) ;;
  *s) seconds=${duration%s} ;;
  *) seconds=$duration ;;
esac
[ -f "$root/fuzz/${target}_fuzz.cpp" ] || { echo "fuzz.sh: no target $target (fuzz/${target}_fuzz.cpp)" >&2; exit 2; }

"$root/scripts/install-deps.sh"
build=$root/build/fuzz
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target "${target}_fuzz" >/dev/null

corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
log=$build/$target.log
echo "fuzz.sh: $target for ${seconds}s; new inputs in $corpus, failures in $findings, the run's output in $log"
status=0
"$build/${target}_fuzz" -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 "$@" \
  "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?

executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
echo "fuzz.sh: $target: ${executions:-?} executions, coverage ${coverage:-?} edges (${features:-?} features)"
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: $target FAILED (exit code $status): see $log; the input is in $findings" >&2
  exit 1
fi
