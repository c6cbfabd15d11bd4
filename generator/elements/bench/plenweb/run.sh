#!/usr/bin/env bash
# Times plenweb on a generated design file of many elements selected through
# bench.mdf, against cat-ing the same file, and the element reader alone.
# Usage: generator/elements/bench/plenweb/run.sh BUILD-DIR [elements=1000000]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run.sh BUILD-DIR [elements]}" && pwd)
count=${2:-1000000}
work=$(mktemp -d /tmp/plenweb-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The reader benchmark writes the design file and times the reader on it.
"$build/generator/elements/gen_elements_read_bench" "$count" "$work/bench.dgn"
echo "Bench $work/bench.dgn" > "$work/files.lst"
cp "$here/bench.mdf" "$work/"

echo "== cat of the design file"
/usr/bin/time -f "%e s elapsed, %M KiB peak" cat "$work/bench.dgn" > /dev/null
for run in "no MDF:-f $work/files.lst -o $work/map.cgm" \
           "through bench.mdf:-f $work/files.lst -m $work/bench.mdf -o $work/map.cgm -N localhost" \
           "through bench.mdf, clear text:-f $work/files.lst -m $work/bench.mdf -o $work/map.cgm -a"; do
  label=${run%%:*}
  read -r -a args <<< "${run#*:}"
  echo "== plenweb, $label"
  /usr/bin/time -f "%e s elapsed (%U user, %S system), %M KiB peak" \
    "$build/generator/driver/plenweb" "${args[@]}" || echo "   (plenweb exited with $?)"
  if [ -f "$work/map.cgm" ]; then
    echo "   picture: $(stat -c %s "$work/map.cgm") bytes"
    rm -f "$work/map.cgm"
  fi
done
