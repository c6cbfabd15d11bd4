#!/usr/bin/env bash
# Compares what two builds of Trx2Mdb write, byte for byte: the database and
# the log of the sample dump, of a dump of every kind of index
# (same-bytes/indexes.dmp) and of generated dumps of many rows.
#
#   translator/bench/same-bytes.sh OLD-BUILD NEW-BUILD [rows...=300000]
#
# Both runs see the same clock (faketime, deps/bench.apt), since the database
# records when it and its objects were created. Exits 1 when anything differs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
old=$(cd "${1:?usage: same-bytes.sh OLD-BUILD NEW-BUILD [rows...]}" && pwd)
new=$(cd "${2:?usage: same-bytes.sh OLD-BUILD NEW-BUILD [rows...]}" && pwd)
shift 2
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(300000)
command -v faketime >/dev/null || { echo "same-bytes.sh: faketime not found (deps/bench.apt)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/trx-same-bytes-XXXXXX")
trap 'rm -rf "$work"' EXIT
differ=0

# compare NAME DUMP: converts DUMP with both builds (same paths, same clock).
compare() {
  local name=$1 dump=$2 side build
  for side in old new; do
    build=$old; [ $side = new ] && build=$new
    rm -rf "$work/out"; mkdir -p "$work/out" "$work/$side"
    faketime -f '2024-03-01 12:00:00' "$build/translator/Trx2Mdb" "$dump" "$work/out/db.mdb" "$work/out/db.log" \
      > "$work/out/stdout" 2> "$work/out/stderr" || echo "exit $?" > "$work/out/status"
    mv "$work/out" "$work/$side/$name"
  done
  if diff -r -q "$work/old/$name" "$work/new/$name" > "$work/diff.txt"; then
    printf '  same      %-20s %12s bytes\n' "$name" "$(stat -c %s "$work/new/$name/db.mdb" 2>/dev/null || echo no)"
  else
    printf '  DIFFERENT %-20s\n' "$name"; sed 's/^/            /' "$work/diff.txt"
    differ=1
  fi
}

echo "databases of $old against $new:"
compare roads "$root/samples/trx/roads.dmp"
compare indexes "$here/same-bytes/indexes.dmp"
for n in "${counts[@]}"; do
  awk -v n="$n" 'BEGIN {
    print "create table parcels (mslink integer not null, owner char(40), area_m2 double, landuse smallint, surveyed datetime, note char(30))"
    print "insert into parcels (mslink, owner, area_m2, landuse, surveyed, note) values"
    print "mslink 1 10 owner 12 51 area_m2 53 66 landuse 68 73 surveyed 75 94 note 96 125"
    for (i = 1; i <= n; i++)
      printf "%10d %-40s %7d.%02d %6d %02d/%02d/19%02d:%02d:%02d:00 %s\n", i, sprintf("Owner %07d", (i * 7919) % 9999991),
        (i * 37) % 100000, i % 100, i % 17, i % 12 + 1, i % 28 + 1, 70 + i % 29, i % 24, i % 60, i % 3 ? "" : "checked"
    print "End of Table"
    print "create unique index parcels_mslink on parcels (mslink)"
    print "create index parcels_owner on parcels (owner)"
    print "create index parcels_landuse_area on parcels (landuse, area_m2 desc)"
  }' > "$work/rows-$n.dmp"
  compare "rows-$n" "$work/rows-$n.dmp"
done
[ $differ -eq 0 ] && echo "all the same" || echo "some runs differ"
exit $differ
