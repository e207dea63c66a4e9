#!/bin/sh
# Sets up a fresh machine, builds and runs the whole test suite once per
# kind of build:
#   normal    the RelWithDebInfo build in build/ (or $KX_BUILD_DIR)
#   sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-sanitize/
#   thread    ThreadSanitizer in build-thread/
# Without arguments: normal, then sanitize (what CI runs). $KX_JOBS caps
# the parallel jobs of builds and tests (default: all cores).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${KX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ $# -gt 0 ] || set -- normal sanitize

"$root/tools/setup.sh"
for kind in "$@"; do
  case "$kind" in
    normal)   dir="${KX_BUILD_DIR:-$root/build}"; sanitize=OFF ;;
    sanitize) dir="$root/build-sanitize"; sanitize=ON ;;
    thread)   dir="$root/build-thread"; sanitize=thread ;;
    *) echo "usage: tools/test.sh [normal|sanitize|thread]..." >&2; exit 2 ;;
  esac
  echo "test: $kind build in $dir" >&2
  # The benchmarks are not part of the suite; the sanitizer builds skip them.
  bench=ON
  [ "$sanitize" = OFF ] || bench=OFF
  KX_JOBS="$jobs" KX_BUILD_DIR="$dir" "$root/tools/build.sh" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE="$sanitize" -DKX_BUILD_BENCH="$bench"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
done
