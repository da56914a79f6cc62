#!/usr/bin/env bash
# Checks that every C and C++ file of the project is written in the one format that
# .clang-format describes, and names each file that is not, with the lines that would change.
#
#   scripts/check-format.sh          check (exit code 1 when a file differs)
#   scripts/check-format.sh --fix    rewrite the files that differ
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "check-format.sh: clang-format is missing (scripts/install-deps.sh)" >&2; exit 1; }

# The project's own sources: the payload's files are documents, not code.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h' ':!:resources/*')
else
  mapfile -t files < <(find . -path ./build -prune -o -path ./resources -prune -o \
                        \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##' | sort)
fi

if [ "${1:-}" = --fix ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi

differing=0
for file in "${files[@]}"; do
  if ! clang-format --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - ; then
    differing=$((differing + 1))
  fi
done
if [ "$differing" -gt 0 ]; then
  echo "check-format.sh: $differing file(s) differ from .clang-format; scripts/check-format.sh --fix rewrites them" >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files in the project's format"
