#!/usr/bin/env bash
# Writes tests/golden/outputs.sha256 from what the build of the reference
# code makes of today's inputs. Run it only when the outputs are meant to
# change (or when inputs are added), with a build of the code whose outputs
# are the reference:
#
#   tests/golden/regenerate.sh REFERENCE-BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: regenerate.sh REFERENCE-BUILD-DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/plenvia-golden-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/outputs.sh" "$build" "$work/outputs"
"$here/manifest.sh" "$work/outputs" > "$here/outputs.sha256"
echo "wrote $here/outputs.sha256 ($(wc -l < "$here/outputs.sha256") files)"
