#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh DIR [cmake options...]
# With ccache on the machine, compilations go through it; paths inside the
# source tree are hashed relative to it, so several checkouts of the tree
# share one cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?usage: build.sh DIR [cmake options]}; shift
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
# Jobs: one per core, fewer when memory is short (a sanitizer compile takes
# up to a gigabyte).
cores=$(nproc)
memory_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1200000 ))
jobs=$(( memory_jobs < cores ? memory_jobs : cores ))
[ "$jobs" -ge 2 ] || jobs=2
cmake --build "$dir" --parallel "$jobs"
