#!/usr/bin/env bash
# A test input the suite needs and cannot find stops the configure step with
# a message naming where it belongs: configures the tree with the Access 97
# reference folder pointed at a folder that lacks the databases.
#
#   tests/configure/missing-reference.sh SOURCE-DIR
set -euo pipefail
source=${1:?usage: missing-reference.sh SOURCE-DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/plenvia-configure-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
if cmake -S "$source" -B "$work/build" -G Ninja -DPLENVIA_JET3_REFERENCE="$work/empty" > "$work/log" 2>&1; then
  echo "the configure step went on without the reference databases"
  exit 1
fi
cat "$work/log"
tr -s ' \n' ' ' < "$work/log" | grep -q "$work/empty/testV1997.mdb is not there" || { echo "no message naming the file"; exit 1; }
tr -s ' \n' ' ' < "$work/log" | grep -q "belong in shared/reference/jet3 beside the repository's main checkout" \
  || { echo "no message naming where the files belong"; exit 1; }
