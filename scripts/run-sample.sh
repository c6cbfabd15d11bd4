#!/usr/bin/env bash
# The main job: installs the build dependencies, builds plenweb and runs it
# on the bundled sample maps, printing for every run what it printed
# (standard output, standard error, exit status), its report log and the
# picture it wrote, with that picture as SVG, as PNG with an HTML page
# holding its image map, and as PDF (cgm2svg, cgm2png, cgm2pdf: viewer/).
#   samples/minimal: one design file, two streets drawn red (run in its folder)
#   samples/project: the Millbrook town centre, whole block and a detail
#                    window with session markers (run from the repository root)
# Usage: scripts/run-sample.sh
# Results go to build/release/sample-output/. The exit status is 0 when
# every run succeeded.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh" build
"$root/scripts/build.sh" "$root/build/release" -DPLENVIA_BUILD_TESTS=OFF

plenweb="$root/build/release/generator/driver/plenweb"
viewer="$root/build/release/viewer"
out="$root/build/release/sample-output"
mkdir -p "$out"
worst=0

# view_map NAME: the picture NAME.cgm as today's browsers and printers take
# it: SVG, PNG with an HTML page holding its image map, PDF.
view_map() {
  local name=$1 status=0
  "$viewer/cgm2svg" "$out/$name.cgm" "$out/$name.svg" || status=$?
  "$viewer/cgm2png" --html "$out/$name.html" --title "$name" "$out/$name.cgm" "$out/$name.png" || status=$?
  "$viewer/cgm2pdf" "$out/$name.cgm" "$out/$name.pdf" || status=$?
  if [ "$status" -eq 0 ]; then
    echo "-- to look at: $out/$name.svg, $out/$name.html (showing $out/$name.png), $out/$name.pdf"
  else
    echo "-- the picture could not be converted (exit status $status)"
    worst=$status
  fi
}

# run_plenweb NAME FOLDER ARGUMENTS...: runs plenweb in FOLDER with the
# arguments plus -o NAME.cgm -r NAME.log and reports what happened.
run_plenweb() {
  local name=$1 folder=$2
  shift 2
  rm -f "$out/$name".{cgm,log,stdout,stderr,svg,png,html,pdf}
  echo "================================================================"
  echo "== $name: (cd $folder && plenweb $* -o $out/$name.cgm -r $out/$name.log)"
  local status=0
  (cd "$folder" && "$plenweb" "$@" -o "$out/$name.cgm" -r "$out/$name.log" \
      >"$out/$name.stdout" 2>"$out/$name.stderr") || status=$?
  echo "-- standard output:"
  cat "$out/$name.stdout"
  echo "-- standard error:"
  cat "$out/$name.stderr"
  echo "-- exit status: $status"
  if [ -f "$out/$name.log" ]; then
    echo "-- report log ($out/$name.log):"
    cat "$out/$name.log"
  fi
  if [ -f "$out/$name.cgm" ]; then
    echo "-- picture: $out/$name.cgm ($(stat -c %s "$out/$name.cgm") bytes)"
    [ "$status" -eq 0 ] && view_map "$name"
  fi
  [ "$status" -eq 0 ] || worst=$status
}

run_plenweb minimal "$root/samples/minimal" \
  -f files.lst -m minimal.mdf -d 4 -N localhost

if [ -f "$root/samples/project/millbrook.mdf" ]; then
  project=(-f samples/project/filelist.txt -m samples/project/millbrook.mdf
           -M samples/project/session.mrk -N maps.example.org)
  run_plenweb millbrook "$root" "${project[@]}" \
    -c 10000000,20000000,10400000,20300000 -l "$out/millbrook-entities.txt" -L "$out/millbrook-features.txt"
  run_plenweb millbrook-detail "$root" "${project[@]}" -a \
    -c 10050000,20100000,10250000,20250000
fi

echo "================================================================"
echo "== all runs done, exit status $worst"
exit "$worst"
