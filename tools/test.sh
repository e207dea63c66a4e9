#!/bin/sh
# Sets up a fresh machine, builds everything and runs all tests.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh"
build="${KX_BUILD_DIR:-$root/build}"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build" && ctest --output-on-failure -j "$jobs"
