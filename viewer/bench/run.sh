#!/usr/bin/env bash
# Converting a big map: makes a design file of line strings with GDAL's
# ogr2ogr (as a user's own data would come), has plenweb draw and hotspot
# every element, and times cgm2svg and cgm2png on the picture against
# plenweb's own time for writing it, with the peak memory of each, for two
# sizes so that growth with the element count shows.
# Usage: viewer/bench/run.sh BUILD-DIR [ELEMENTS...]   (default 100000 1000000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD-DIR [ELEMENTS...]}" && pwd)
shift
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)
work=$(mktemp -d "${TMPDIR:-/tmp}/viewer-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# measure LABEL COMMAND...: runs the command once, prints and keeps its
# elapsed seconds and peak resident KiB.
measure() {
  local label=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" ||
    { echo "$label failed:"; cat "$work/err"; exit 1; }
  read -r seconds kib < "$work/time"
  printf '  %-34s %8.2f s %9d KiB peak\n' "$label" "$seconds" "$kib"
}

cp "$here/bench.mdf" "$work/"
echo "Bench $work/bench.dgn" > "$work/files.lst"
for count in "${counts[@]}"; do
  echo "== $count line strings of five vertices"
  # A fan of line strings over a square of 100 km, as WKT for ogr2ogr.
  awk -v n="$count" 'BEGIN {
      print "id,WKT"
      srand(17)
      for (i = 0; i < n; ++i) {
        x = int(rand() * 99000) + 500; y = int(rand() * 99000) + 500
        printf "%d,\"LINESTRING (%d %d,%d %d,%d %d,%d %d,%d %d)\"\n", i, x, y, x + 100, y + 40, x + 160, y + 130, x + 120, y + 250, x + 200, y + 300
      }
    }' > "$work/lines.csv"
  rm -f "$work/bench.dgn"
  measure "ogr2ogr -f DGN" ogr2ogr -f DGN "$work/bench.dgn" "$work/lines.csv" -oo GEOM_POSSIBLE_NAMES=WKT
  echo "  design file: $(stat -c %s "$work/bench.dgn") bytes"
  measure "plenweb (writes the picture)" "$build/generator/driver/plenweb" -f "$work/files.lst" -m "$work/bench.mdf" \
    -N localhost -o "$work/map.cgm"
  plenweb=$seconds
  plenwebKib=$kib
  echo "  picture: $(stat -c %s "$work/map.cgm") bytes"
  measure "cgm2svg" "$build/viewer/cgm2svg" "$work/map.cgm" "$work/map.svg"
  svg=$seconds
  svgKib=$kib
  echo "  SVG: $(stat -c %s "$work/map.svg") bytes"
  measure "cgm2png --width 1024" "$build/viewer/cgm2png" "$work/map.cgm" "$work/map.png"
  png=$seconds
  pngKib=$kib
  measure "cgm2png --width 1024 --threads 1" "$build/viewer/cgm2png" --threads 1 "$work/map.cgm" "$work/map.png"
  measure "cgm2png --width 1024 --html" "$build/viewer/cgm2png" --html "$work/map.html" "$work/map.cgm" "$work/map.png"
  html=$seconds
  awk -v p="$plenweb" -v s="$svg" -v g="$png" -v h="$html" -v pk="$plenwebKib" -v sk="$svgKib" -v gk="$pngKib" 'BEGIN {
      printf "  ratio to plenweb: SVG %.2fx (aim 2x), PNG %.2fx (aim 3x), PNG + page %.2fx\n", s / p, g / p, h / p
      printf "  peak memory: plenweb %d KiB, cgm2svg %d KiB, cgm2png %d KiB\n", pk, sk, gk
    }'
  rm -f "$work/map.cgm" "$work/map.svg" "$work/map.png" "$work/map.html" "$work/lines.csv"
done
