#!/usr/bin/env bash
# Trx2Mdb against sqlite3 on the same rows and indexes.
#
#   translator/bench/run-vs-sqlite.sh BUILD-DIR [rows...=300000 1000000] [repeats=3]
#
# For each row count, writes one table's rows (six columns of the common
# kinds) twice from one generator: as a TRX dump with a unique index on the
# key and a plain index on a text column, and as CSV. Then times, in the same
# run, Trx2Mdb converting the dump into a new database and the sqlite3 shell
# importing the CSV into a new database file with the same table, the same
# unique and plain index created after the rows, as the dump creates them.
# Prints the median elapsed time and peak resident memory (GNU time) of each,
# and the ratios. Needs sqlite3 (deps/bench.apt) and GNU time. Never run by
# CTest. Set REPEATS in the environment to change the number of runs.
set -euo pipefail
build=$(cd "${1:?usage: run-vs-sqlite.sh BUILD-DIR [rows...]}" && pwd)
shift
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(300000 1000000)
repeats=${REPEATS:-3}
trx=$build/translator/Trx2Mdb
for tool in sqlite3 /usr/bin/time "$trx"; do
  command -v "$tool" >/dev/null || { echo "run-vs-sqlite.sh: $tool not found" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/trx-sqlite-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# rows N: the dump and the CSV of N rows.
rows() {
  awk -v n="$1" -v dump="$work/rows.dmp" -v csv="$work/rows.csv" 'BEGIN {
    print "create table parcels (mslink integer not null, owner char(40), area_m2 double, landuse smallint, surveyed datetime, note char(30))" > dump
    print "insert into parcels (mslink, owner, area_m2, landuse, surveyed, note) values" > dump
    print "mslink 1 10 owner 12 51 area_m2 53 66 landuse 68 73 surveyed 75 94 note 96 125" > dump
    for (i = 1; i <= n; i++) {
      owner = sprintf("Owner %07d", (i * 7919) % 9999991)
      area = sprintf("%d.%02d", (i * 37) % 100000, i % 100)
      date = sprintf("%02d/%02d/19%02d:%02d:%02d:00", i % 12 + 1, i % 28 + 1, 70 + i % 29, i % 24, i % 60)
      note = i % 3 ? "" : "checked"
      printf "%10d %-40s %14s %6d %-20s %s\n", i, owner, area, i % 17, date, note > dump
      sub(":", " ", date)
      printf "%d,%s,%s,%d,%s,%s\n", i, owner, area, i % 17, date, note > csv
    }
    print "End of Table" > dump
    print "create unique index parcels_mslink on parcels (mslink)" > dump
    print "create index parcels_owner on parcels (owner)" > dump
  }'
  cat > "$work/import.sql" <<SQL
create table parcels (mslink integer not null, owner char(40), area_m2 double, landuse smallint, surveyed datetime, note char(30));
.mode csv
.import $work/rows.csv parcels
create unique index parcels_mslink on parcels (mslink);
create index parcels_owner on parcels (owner);
SQL
}

# run LABEL OUTPUT COMMAND...: REPEATS runs (OUTPUT removed before each);
# sets secs (median elapsed) and kib (peak of the median run).
run() {
  local label=$1 output=$2; shift 2
  local results=() r
  for ((r = 0; r < repeats; r++)); do
    rm -f "$output"
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > "$work/stdout.txt" 2> "$work/stderr.txt" ||
      { echo "$label failed:"; cat "$work/stderr.txt"; exit 1; }
    results+=("$(tail -1 "$work/time.txt")")
  done
  read -r secs kib <<< "$(printf '%s\n' "${results[@]}" | sort -n | sed -n "$(( (repeats + 1) / 2 ))p")"
  printf '  %-34s %8.3f s %9d KiB peak %8.1f MB file\n' "$label" "$secs" "$kib" \
    "$(awk -v b="$(stat -c %s "$output")" 'BEGIN { print b / 1e6 }')"
}

echo "median of $repeats runs:"
for n in "${counts[@]}"; do
  rows "$n"
  echo "$n rows (dump $(awk -v b="$(stat -c %s "$work/rows.dmp")" 'BEGIN { printf "%.1f", b / 1e6 }') MB):"
  run "Trx2Mdb" "$work/rows.mdb" "$trx" "$work/rows.dmp" "$work/rows.mdb" "$work/rows.log"
  grep -q "Conversion Process Completed" "$work/rows.log" || { echo "Trx2Mdb did not finish:"; cat "$work/rows.log"; exit 1; }
  t_secs=$secs t_kib=$kib
  run "sqlite3 .import" "$work/rows.sqlite" sqlite3 "$work/rows.sqlite" ".read $work/import.sql"
  s_secs=$secs s_kib=$kib
  awk -v t="$t_secs" -v s="$s_secs" -v tk="$t_kib" -v sk="$s_kib" 'BEGIN {
    printf "  speed: Trx2Mdb is %.2fx sqlite3; peak: Trx2Mdb %.1f MiB, sqlite3 %.1f MiB\n", (t > 0 ? s / t : 0), tk / 1024, sk / 1024 }'
done
