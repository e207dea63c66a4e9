#!/bin/sh
# The stringlist benchmark in one run through kxscript (with the classes
# module), through lua5.4, and as a native fpc program (stringlist_fpc.pas,
# fpc -O2 with its Classes unit): median wall seconds of RUNS alternating
# runs each, and the ratios kxscript / fpc and kxscript / lua. All three
# must print the same line.
#
#   bench/pascalplugin/stringlist_compare.sh [KXSCRIPT] [RUNS]
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
kx=${1:-$here/build/tools/kxscript/kxscript}
runs=${2:-7}
bench=${BENCH_DIR:-$here/../shared/bench}
[ -d "$bench" ] || bench=$here/../../shared/bench  # from a worktree under wt/
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v fpc >/dev/null || { echo "stringlist_compare: fpc not installed" >&2; exit 1; }
command -v lua5.4 >/dev/null || { echo "stringlist_compare: lua5.4 not installed" >&2; exit 1; }
fpc -O2 -FE"$work" -o"$work/stringlist_fpc" "$here/bench/pascalplugin/stringlist_fpc.pas" >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# one TAG COMMAND...: appends the wall seconds to $work/TAG, the line to $work/TAG.line
one() {
  tag=$1; shift
  start=$(date +%s%N)
  "$@" > "$work/out"
  end=$(date +%s%N)
  echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }' >> "$work/$tag"
  tail -n 1 "$work/out" > "$work/$tag.line"
}

i=0
while [ "$i" -lt "$runs" ]; do
  one kx "$kx" "$bench/stringlist.pas"
  one fpc "$work/stringlist_fpc"
  one lua lua5.4 "$bench/stringlist.lua"
  i=$((i + 1))
done
cmp -s "$work/kx.line" "$work/fpc.line" && cmp -s "$work/kx.line" "$work/lua.line" ||
  { echo "stringlist_compare: the programs disagree" >&2; exit 1; }
kx_s=$(median < "$work/kx"); fpc_s=$(median < "$work/fpc"); lua_s=$(median < "$work/lua")
awk -v k="$kx_s" -v f="$fpc_s" -v l="$lua_s" -v line="$(cat "$work/kx.line")" 'BEGIN {
  printf "stringlist (%s)\n", line
  printf "  kxscript %.3f s   fpc -O2 %.3f s   lua5.4 %.3f s\n", k, f, l
  printf "  kxscript / fpc = %.2f   kxscript / lua = %.2f\n", k / f, k / l }'
