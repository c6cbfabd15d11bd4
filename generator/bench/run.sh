#!/usr/bin/env bash
# plenweb against GDAL on a design file a user's own tools would write.
#
#   generator/bench/run.sh BUILD-DIR [lines=1000000] [repeats=3]
#
# Makes a design file of LINES five-vertex line strings with GDAL's ogr2ogr
# (the DGN driver writes version 7 files), then times, in the same run:
#   - the whole map: plenweb through lines.mdf (one feature view that draws
#     and hotspots every element) against `ogr2ogr -f Memory` on the file;
#   - a zoomed-in request, a window of 1 % of the area: plenweb with -c
#     against `ogr2ogr -f Memory -spat` on the same window;
#   - the file's own I/O: `cat` of the design file, and writing as many bytes
#     as the whole map's picture with `dd`.
# Each is run REPEATS times; the median elapsed time and the peak resident
# memory (GNU time's maximum resident set size) are printed with the ratios.
# Needs gdal-bin (deps/bench.apt) and GNU time. Never run by CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD-DIR [lines] [repeats]}" && pwd)
lines=${2:-1000000}
repeats=${3:-3}
plenweb=$build/generator/driver/plenweb
for tool in ogr2ogr /usr/bin/time "$plenweb"; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool not found" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/plenweb-gdal-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The lines: 5 vertices each, zigzagging 40 m east from a start point spread
# over a 100 km square by a fixed linear congruential sequence (the same file
# every run).
echo "making $lines line strings with ogr2ogr..."
awk -v n="$lines" 'BEGIN {
  print "id,WKT"; s = 12345
  for (i = 1; i <= n; i++) {
    s = (s * 1103515245 + 12345) % 2147483648; x = s % 99950
    s = (s * 1103515245 + 12345) % 2147483648; y = s % 99950
    printf "%d,\"LINESTRING (%d %d,%d %d,%d %d,%d %d,%d %d)\"\n", i, x, y, x + 10, y + 10, x + 20, y, x + 30, y + 10, x + 40, y
  }
}' > "$work/lines.csv"
# The design file format keeps no attribute fields: -select "" says so.
ogr2ogr -f DGN "$work/lines.dgn" "$work/lines.csv" -select "" 2>/dev/null
rm "$work/lines.csv"
echo "Bench $work/lines.dgn" > "$work/files.lst"
cp "$here/lines.mdf" "$work/"
# The new files reach the disk before anything is timed: their writeback
# would otherwise fall into the first tool's runs.
sync

# Where GDAL put the master units in design units: a probe file with one line
# from (0 0) to (100000 0), read back from its range (the last element before
# the end-of-design word; 32-bit values high word first, top bit inverted, so
# the signed value is the stored word pair less 2^31).
printf 'id,WKT\n1,"LINESTRING (0 0,25000 0,50000 0,75000 0,100000 0)"\n' > "$work/probe.csv"
ogr2ogr -f DGN "$work/probe.dgn" "$work/probe.csv" -select "" 2>/dev/null
range_word() { # file, byte offset of a range value
  local w
  read -r -a w <<< "$(od -An -t u2 -j "$2" -N 4 "$1")"
  echo $(( (w[0] << 16 | w[1]) - 0x80000000 ))
}
element=$(( $(stat -c %s "$work/probe.dgn") - 2 - 94 ))
origin=$(range_word "$work/probe.dgn" $((element + 4)))
far=$(range_word "$work/probe.dgn" $((element + 16)))
uors=$(( (far - origin) / 100000 ))
# The 1 % window: the middle tenth of the square in x and in y.
wx1=45000 wy1=45000 wx2=55000 wy2=55000
clip="$((origin + wx1 * uors)),$((origin + wy1 * uors)),$((origin + wx2 * uors)),$((origin + wy2 * uors))"

# run LABEL COMMAND...: REPEATS runs; sets secs (median elapsed) and kib (peak
# of the median run) and prints a line.
run() {
  local label=$1; shift
  local results=() r
  for ((r = 0; r < repeats; r++)); do
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > /dev/null 2> "$work/stderr.txt" ||
      { echo "$label failed:"; cat "$work/stderr.txt"; exit 1; }
    results+=("$(tail -1 "$work/time.txt")")
  done
  read -r secs kib <<< "$(printf '%s\n' "${results[@]}" | sort -n | sed -n "$(( (repeats + 1) / 2 ))p")"
  printf '  %-40s %8.3f s %9d KiB peak\n' "$label" "$secs" "$kib"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (a > 0 ? "%.1f" : "inf"), b / a }'; }

design_bytes=$(stat -c %s "$work/lines.dgn")
echo "design file: $lines line strings, $design_bytes bytes; $uors design units per metre"
echo "median of $repeats runs:"

run "plenweb, whole map" "$plenweb" -f "$work/files.lst" -m "$work/lines.mdf" -o "$work/map.cgm" -N localhost
pw_secs=$secs pw_kib=$kib
picture_bytes=$(stat -c %s "$work/map.cgm")
run "ogr2ogr -f Memory, whole file" ogr2ogr -f Memory "$work/mem" "$work/lines.dgn"
gd_secs=$secs gd_kib=$kib
run "plenweb, 1 % window (-c)" "$plenweb" -f "$work/files.lst" -m "$work/lines.mdf" -o "$work/window.cgm" \
  -N localhost -c "$clip"
pww_secs=$secs pww_kib=$kib
window_bytes=$(stat -c %s "$work/window.cgm")
run "ogr2ogr -f Memory -spat, 1 % window" ogr2ogr -f Memory -spat $wx1 $wy1 $wx2 $wy2 "$work/mem" "$work/lines.dgn"
gdw_secs=$secs
run "cat of the design file" cat "$work/lines.dgn"
cat_secs=$secs
run "dd of the picture's size" dd if=/dev/zero of="$work/zero.bin" bs=1M count=$(( (picture_bytes + 1048575) / 1048576 ))
dd_secs=$secs
rm -f "$work/zero.bin"

echo "pictures: whole map $picture_bytes bytes, 1 % window $window_bytes bytes"
echo "ratios:"
echo "  whole map: GDAL / plenweb = $(ratio "$pw_secs" "$gd_secs")x"
echo "  whole map: plenweb / (cat + dd) = $(awk -v p="$pw_secs" -v c="$cat_secs" -v d="$dd_secs" \
  'BEGIN { printf (c + d > 0 ? "%.1f" : "inf"), p / (c + d) }')x the file's own I/O"
echo "  whole map: plenweb peak / design file = $(awk -v k="$pw_kib" -v b="$design_bytes" \
  'BEGIN { printf "%.2f", k * 1024 / b }'), GDAL peak / design file = $(awk -v k="$gd_kib" -v b="$design_bytes" \
  'BEGIN { printf "%.2f", k * 1024 / b }')"
echo "  1 % window: GDAL -spat / plenweb -c = $(ratio "$pww_secs" "$gdw_secs")x"
