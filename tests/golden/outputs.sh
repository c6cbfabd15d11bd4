#!/usr/bin/env bash
# Writes what one build's programs make of the fixed inputs, one folder per
# run: plenweb on the sample maps (binary and clear text), the Millbrook
# runs and the files of every element type (2D and 3D, with and without a
# map definition, a clip window, a colour table), with their standard
# output and error, exit status, report log and marker lists; Trx2Mdb on
# the sample dump and on a dump of every kind of index, with its database
# and log.
#
#   tests/golden/outputs.sh BUILD-DIR OUT-DIR
#
# Every run sees the same paths (its own folder, the inputs by relative
# names: a picture holds its own file name, a log the paths it was given)
# and Trx2Mdb the same clock (faketime), so that two builds, or one build
# and the references in tests/golden/outputs.sha256, compare byte for byte.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: outputs.sh BUILD-DIR OUT-DIR}" && pwd)
out=${2:?usage: outputs.sh BUILD-DIR OUT-DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
command -v faketime >/dev/null || { echo "outputs.sh: faketime not found (deps/test-golden.apt)" >&2; exit 2; }

plenweb=$build/generator/driver/plenweb
trx2mdb=$build/translator/Trx2Mdb
elements=$root/generator/bench/same-bytes

# The run's folder, with the inputs reachable by relative names: samples/
# as from the repository root (as the sample maps' paths expect), the
# generated inputs by their own names.
begin() {
  local folder=$out/$1 input
  rm -rf "$folder"
  mkdir -p "$folder"
  ln -s "$root/samples" "$folder/samples"
  for input in "$out"/.inputs/*; do ln -s "$input" "$folder/"; done
  echo "$folder"
}

# Only the run's own outputs stay.
finish() {
  find "$1" -maxdepth 1 -type l -delete
}

# plenweb NAME ARGS...: plenweb with ARGS plus the picture, report log and
# marker lists of the run.
plenweb() {
  local name=$1 folder status=0
  shift
  folder=$(begin "$name")
  (cd "$folder" && "$plenweb" "$@" -o map.cgm -r report.log -l entities.txt -L features.txt \
      > stdout 2> stderr) || status=$?
  echo "$status" > "$folder/status"
  finish "$folder"
}

# trx2mdb NAME DUMP: the dump converted into db.mdb with its log db.log, at
# one fixed time; the single-instance lock stays in the run's folder.
trx2mdb() {
  local name=$1 dump=$2 folder status=0
  folder=$(begin "$name")
  # faketime preloads its library: a sanitizer build then must not insist on
  # coming first.
  (cd "$folder" && XDG_RUNTIME_DIR=$folder ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
      faketime -f '2024-03-01 12:00:00' "$trx2mdb" "$dump" db.mdb db.log > stdout 2> stderr) || status=$?
  echo "$status" > "$folder/status"
  rm -f "$folder/Trx2Mdb.lock"
  finish "$folder"
}

# The files of every element type, written by this build's dgnwrite, with
# their map definition and font map.
rm -rf "$out/.inputs"
mkdir -p "$out/.inputs"
for dim in 2d 3d; do
  "$build/generator/elements/writer/dgnwrite" "$elements/elements-$dim.txt" "$out/.inputs/elements-$dim.dgn"
  echo "ELEMENTS elements-$dim.dgn" > "$out/.inputs/elements-$dim.lst"
done
ln -s "$elements/elements.mdf" "$out/.inputs/elements.mdf"
printf '%s\n' "SYMBOLS samples/project/fonts/symbols.rsc PLENVIA_SYMBOLS" \
  "100 samples/project/fonts/symbols.rsc PLENVIA_SYMBOLS" > "$out/.inputs/fontmap.txt"
ln -s "$root/translator/bench/same-bytes/indexes.dmp" "$out/.inputs/indexes.dmp"

minimal=(-f samples/minimal/files.lst -m samples/minimal/minimal.mdf)
plenweb minimal "${minimal[@]}" -d 4 -N localhost
plenweb minimal-text "${minimal[@]}" -a
project=(-f samples/project/filelist.txt -m samples/project/millbrook.mdf -M samples/project/session.mrk
         -N maps.example.org)
plenweb millbrook "${project[@]}" -c 10000000,20000000,10400000,20300000
plenweb millbrook-detail "${project[@]}" -a -c 10050000,20100000,10250000,20250000
plenweb millbrook-unclipped "${project[@]}" -d 5
plenweb millbrook-no-mdf -f samples/project/filelist.txt
for dim in 2d 3d; do
  list=(-f "elements-$dim.lst")
  plenweb "elements-$dim" "${list[@]}" -m elements.mdf -N localhost -d 5
  plenweb "elements-$dim-text" "${list[@]}" -m elements.mdf -a
  plenweb "elements-$dim-clip" "${list[@]}" -m elements.mdf -c 0,0,2000000,2000000
  plenweb "elements-$dim-colours" "${list[@]}" -m elements.mdf -C elements-2d.dgn
  plenweb "elements-$dim-no-mdf" "${list[@]}"
done

trx2mdb trx-roads samples/trx/roads.dmp
trx2mdb trx-indexes indexes.dmp
rm -rf "$out/.inputs"
