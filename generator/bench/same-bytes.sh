#!/usr/bin/env bash
# Compares what two builds of plenweb write, byte for byte: the pictures,
# standard output, the report logs and the marker lists of the sample maps,
# of the Millbrook runs and of files of every element type (2D and 3D, with
# and without a clip window, binary and clear text, with and without an MDF).
#
#   generator/bench/same-bytes.sh OLD-BUILD NEW-BUILD [DESIGN-FILE...]
#
# Each DESIGN-FILE given is also run, whole and through a window of its
# middle, with lines.mdf (a source named Bench) — for the benchmark's large
# files. Prints one line per run and exits 1 when anything differs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
old=$(cd "${1:?usage: same-bytes.sh OLD-BUILD NEW-BUILD [DESIGN-FILE...]}" && pwd)
new=$(cd "${2:?usage: same-bytes.sh OLD-BUILD NEW-BUILD [DESIGN-FILE...]}" && pwd)
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/plenweb-same-bytes-XXXXXX")
trap 'rm -rf "$work"' EXIT
differ=0

# compare NAME FOLDER ARGS...: runs both builds in FOLDER with ARGS plus an
# output picture, report log and marker lists, and compares what they wrote.
compare() {
  local name=$1 folder=$2
  shift 2
  local build side status
  for side in old new; do
    build=$old; [ $side = new ] && build=$new
    # Both write to the same paths: the picture holds its own file name.
    local out=$work/out
    rm -rf "$out"; mkdir -p "$out" "$work/$side"
    status=0
    (cd "$folder" && "$build/generator/driver/plenweb" "$@" -o "$out/map.cgm" -r "$out/report.log" \
        -l "$out/entities.txt" -L "$out/features.txt" > "$out/stdout" 2> "$out/stderr") || status=$?
    echo "$status" > "$out/status"
    mv "$out" "$work/$side/$name"
  done
  if diff -r -q "$work/old/$name" "$work/new/$name" > "$work/diff.txt"; then
    printf '  same      %-28s %10s bytes\n' "$name" "$(stat -c %s "$work/new/$name/map.cgm" 2>/dev/null || echo no)"
  else
    printf '  DIFFERENT %-28s\n' "$name"; sed 's/^/            /' "$work/diff.txt"
    differ=1
  fi
}

dgnwrite=$new/generator/elements/writer/dgnwrite
for dim in 2d 3d; do
  "$dgnwrite" "$here/same-bytes/elements-$dim.txt" "$work/elements-$dim.dgn"
  echo "ELEMENTS $work/elements-$dim.dgn" > "$work/elements-$dim.lst"
done
cp "$here/same-bytes/elements.mdf" "$work/"
echo "SYMBOLS $root/samples/project/fonts/symbols.rsc PLENVIA_SYMBOLS" > "$work/fontmap.txt"
echo "100 $root/samples/project/fonts/symbols.rsc PLENVIA_SYMBOLS" >> "$work/fontmap.txt"

echo "pictures of $old against $new:"
compare minimal "$root/samples/minimal" -f files.lst -m minimal.mdf -d 4 -N localhost
compare minimal-text "$root/samples/minimal" -f files.lst -m minimal.mdf -a
project=(-f samples/project/filelist.txt -m samples/project/millbrook.mdf -M samples/project/session.mrk
         -N maps.example.org)
compare millbrook "$root" "${project[@]}" -c 10000000,20000000,10400000,20300000
compare millbrook-detail "$root" "${project[@]}" -a -c 10050000,20100000,10250000,20250000
compare millbrook-unclipped "$root" "${project[@]}" -d 5
compare millbrook-no-mdf "$root" -f samples/project/filelist.txt
for dim in 2d 3d; do
  compare "elements-$dim" "$work" -f "elements-$dim.lst" -m elements.mdf -N localhost -d 5
  compare "elements-$dim-text" "$work" -f "elements-$dim.lst" -m elements.mdf -a
  compare "elements-$dim-clip" "$work" -f "elements-$dim.lst" -m elements.mdf -c 0,0,2000000,2000000
  compare "elements-$dim-colours" "$work" -f "elements-$dim.lst" -m elements.mdf -C elements-2d.dgn
  compare "elements-$dim-no-mdf" "$work" -f "elements-$dim.lst"
done
n=0
for design in "$@"; do
  n=$((n + 1))
  design=$(cd "$(dirname "$design")" && pwd)/$(basename "$design")
  echo "Bench $design" > "$work/big-$n.lst"
  cp "$here/lines.mdf" "$work/"
  compare "big-$n" "$work" -f "big-$n.lst" -m lines.mdf -N localhost
  compare "big-$n-window" "$work" -f "big-$n.lst" -m lines.mdf -N localhost \
    -c -2143000000,-2143000000,-2142000000,-2142000000
done
[ $differ -eq 0 ] && echo "all the same" || echo "some runs differ"
exit $differ
