#!/bin/sh
# Configures and builds the project in build/ (or $KX_BUILD_DIR); extra
# arguments go to the configure step. $KX_JOBS caps the parallel jobs.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"
jobs="${KX_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
