#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  # Twice: clang-format 14 lays out a few constructs (chained conditionals,
  # braced lists in calls) differently on a second pass.
  clang-format -i "${sources[@]}"
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run -Werror "${sources[@]}"
fi
