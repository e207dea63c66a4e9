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

# RUNS alternating rounds of both (the machine may be shared); the median
# rate of each routine counts.
runs=${RUNS:-3}
i=0
while [ "$i" -lt "$runs" ]; do
  LC_ALL=C "$work/format_fpc" >> "$work/fpc"
  LC_ALL=C "$bin" --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null | python3 -c '
import csv, sys
for r in csv.DictReader(line for line in sys.stdin if not line.startswith("Run")):
    if r.get("name", "").startswith("BM_"):
        print(r["name"][3:], r["items_per_second"])
' >> "$work/ours"
  i=$((i + 1))
done
python3 - "$work/fpc" "$work/ours" <<'PY'
import statistics, sys
def rates(path):
    out = {}
    for line in open(path):
        name, value = line.split()
        out.setdefault(name, []).append(float(value))
    return {k: statistics.median(v) for k, v in out.items()}
fpc, ours = rates(sys.argv[1]), rates(sys.argv[2])
for name in ("Format", "FormatFloat", "FormatDateTime"):
    print(f"{name:15} ours {ours[name]:12.0f} calls/s   fpc {fpc[name]:12.0f} calls/s   ours / fpc = {ours[name] / fpc[name]:.2f}")
PY
