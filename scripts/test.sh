#!/usr/bin/env bash
# The whole test suite: installs what it needs, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through CTest. The tests'
# temporary files go to a folder of the build (TMPDIR), which must be empty
# again when they are done: a test that leaves something behind fails the
# suite, and /tmp stays as it was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
"$root/scripts/check-format.sh"
build="$root/build/test"
"$root/scripts/build.sh" "$build" -DPLENVIA_SANITIZE=ON -DPLENVIA_BUILD_BENCHMARKS=OFF

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/cmake/lsan.supp
export QT_QPA_PLATFORM=offscreen
temporary="$build/tmp"
rm -rf "$temporary"
# Like /tmp: tests hand folders to other users (a program run as nobody).
mkdir -m 1777 "$temporary"
status=0
TMPDIR=$temporary ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 1200 || status=$?
if [ -n "$(ls -A "$temporary")" ]; then
  echo "The tests left files in their temporary folder $temporary:"
  find "$temporary" -mindepth 1 -maxdepth 2 | sed "s|^$temporary/|  |"
  [ "$status" -ne 0 ] || status=1
fi
rm -rf "$temporary"
exit "$status"
