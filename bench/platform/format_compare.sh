#!/bin/sh
# Format, FormatFloat and FormatDateTime calls per second of our
# platform/format (format_bench, Google Benchmark) next to fpc's SysUtils
# making the same calls (format_fpc.pas, fpc -O2), in one run; prints
# both rates and the ratio ours / fpc (above 1: we are faster).
#
#   bench/platform/format_compare.sh [BUILD_DIR]
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
bin=$build/bench/platform/format_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v fpc >/dev/null || { echo "format_compare: fpc not installed" >&2; exit 1; }
[ -x "$bin" ] || { echo "format_compare: build $bin first" >&2; exit 1; }
fpc -O2 -FE"$work" -o"$work/format_fpc" "$here/bench/platform/format_fpc.pas" >/dev/null

LC_ALL=C "$work/format_fpc" > "$work/fpc"
LC_ALL=C "$bin" --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null | python3 -c '
import csv, sys
rows = csv.DictReader(line for line in sys.stdin if not line.startswith("Run") )
for r in rows:
    if r.get("name", "").startswith("BM_"):
        print(r["name"][3:], r["items_per_second"])
' > "$work/ours"
awk 'NR == FNR { fpc[$1] = $2; next }
     { printf "%-15s ours %12.0f calls/s   fpc %12.0f calls/s   ours / fpc = %.2f\n", $1, $2, fpc[$1], $2 / fpc[$1] }' \
  "$work/fpc" "$work/ours"
