#!/usr/bin/env bash
# The main job: installs the build dependencies, builds plenweb and runs it
# on the bundled sample map, printing what the run printed (standard output,
# standard error, exit status) and its report log.
# Usage: scripts/run-sample.sh [sample-folder]   (default samples/minimal)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sample=${1:-$root/samples/minimal}
sample=$(cd "$sample" && pwd)

"$root/scripts/install-deps.sh" build
"$root/scripts/build.sh" "$root/build/release" -DPLENVIA_BUILD_TESTS=OFF

out="$root/build/release/sample-output/$(basename "$sample")"
mkdir -p "$out"
rm -f "$out/map.cgm" "$out/report.log" "$out/stdout.txt" "$out/stderr.txt"

mdf=$(ls "$sample"/*.mdf | head -n 1)
echo "== plenweb -f files.lst -m $(basename "$mdf") -o map.cgm -r report.log -d 4 -N localhost (in $sample)"
status=0
(cd "$sample" && "$root/build/release/generator/driver/plenweb" \
    -f files.lst -m "$mdf" -o "$out/map.cgm" -r "$out/report.log" -d 4 -N localhost \
    >"$out/stdout.txt" 2>"$out/stderr.txt") || status=$?

echo "== standard output"
cat "$out/stdout.txt"
echo "== standard error"
cat "$out/stderr.txt"
echo "== exit status: $status"
echo "== report log ($out/report.log)"
[ -f "$out/report.log" ] && cat "$out/report.log"
if [ -f "$out/map.cgm" ]; then
  echo "== picture: $out/map.cgm ($(stat -c %s "$out/map.cgm") bytes)"
fi
exit "$status"
