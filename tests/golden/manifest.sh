#!/usr/bin/env bash
# The SHA-256 of every file below a folder of outputs.sh, one line each
# ("hash  case/file"), sorted: the form of tests/golden/outputs.sha256.
#
#   tests/golden/manifest.sh OUT-DIR
set -euo pipefail
cd "${1:?usage: manifest.sh OUT-DIR}"
find . -type f -printf '%P\n' | LC_ALL=C sort | while read -r file; do sha256sum "$file"; done
