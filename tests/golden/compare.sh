#!/usr/bin/env bash
# Compares what a build makes of the golden inputs with the references in
# tests/golden/outputs.sha256, byte for byte. Prints the runs whose outputs
# differ, and for their text outputs what this build wrote; exits 1 when
# any differ. (generator/bench/same-bytes.sh and translator/bench/
# same-bytes.sh compare two builds with each other, file by file.)
#
#   tests/golden/compare.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: compare.sh BUILD-DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/plenvia-golden-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/outputs.sh" "$build" "$work/outputs"
"$here/manifest.sh" "$work/outputs" > "$work/outputs.sha256"
if diff "$here/outputs.sha256" "$work/outputs.sha256" > "$work/diff.txt"; then
  echo "all $(wc -l < "$work/outputs.sha256") outputs are the references, byte for byte"
  exit 0
fi
echo "outputs that differ from the references (< reference, > this build):"
cat "$work/diff.txt"
for run in $(sed -n 's/^[<>] [0-9a-f]*  \([^/]*\)\/.*/\1/p' "$work/diff.txt" | sort -u); do
  for file in stdout stderr status report.log db.log; do
    [ -f "$work/outputs/$run/$file" ] || continue
    echo "---- $run/$file of this build:"
    head -40 "$work/outputs/$run/$file"
  done
done
exit 1
