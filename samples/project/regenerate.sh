#!/usr/bin/env bash
# Rebuilds the sample project's binary files from their text descriptions:
# the design files (dgn/*.txt -> dgn/*.dgn) and the session markers
# (session.txt -> session.mrk) with dgnwrite, and the symbol font
# (fonts/symbols.txt -> fonts/symbols.rsc) with rscwrite when the build has it.
# Usage: samples/project/regenerate.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: regenerate.sh BUILD_DIR}

find_tool() { find "$build" -type f -name "$1" -perm -u+x -print -quit; }
dgnwrite=$(find_tool dgnwrite)
[ -n "$dgnwrite" ] || { echo "dgnwrite not found under $build (build it first)" >&2; exit 1; }

for description in "$here"/dgn/*.txt; do
  "$dgnwrite" "$description" "${description%.txt}.dgn"
done
"$dgnwrite" "$here/session.txt" "$here/session.mrk"

rscwrite=$(find_tool rscwrite)
if [ -n "$rscwrite" ]; then
  "$rscwrite" "$here/fonts/symbols.txt" "$here/fonts/symbols.rsc"
else
  echo "rscwrite not built: fonts/symbols.rsc not regenerated" >&2
fi
