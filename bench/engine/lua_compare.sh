#!/bin/sh
# Runs the benchmark programs through kxscript and through lua5.4 in the
# same run and prints, per program, the median wall time and peak memory of
# each and the ratio kxscript / lua5.4 (the median of the ratios of runs
# taken side by side). Both must print the same last line.
#
#   bench/engine/lua_compare.sh [KXSCRIPT] [RUNS]
#
# KXSCRIPT defaults to build/tools/kxscript/kxscript, RUNS to 5. The
# programs are taken from BENCH_DIR (default: ../shared/bench next to the
# repository). "parse" times compiling the generated 20,000-line script
# (kxscript --check against luac5.4 -p); "parse-run" runs it whole. The
# array programs (element writes, a fill, growth by SetLength, the
# download report's filing pattern) are in
# bench/engine/arrays/. ONLY="name ..." measures just the programs named.
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
kx=${1:-$here/build/tools/kxscript/kxscript}
runs=${2:-5}
bench=${BENCH_DIR:-$here/../shared/bench}
lua=${LUA:-lua5.4}
luac=${LUAC:-luac5.4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
res=$work/results
mkdir "$res"

[ -x "$kx" ] || { echo "lua_compare: no kxscript at $kx" >&2; exit 1; }
command -v "$lua" >/dev/null || { echo "lua_compare: $lua not installed (tools/setup.sh)" >&2; exit 1; }
mkdir "$work/gen"
python3 "$bench/gen_parse.py" "$work/gen" >/dev/null

# median of the numbers on standard input
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# once NAME TAG COMMAND...: one timed run; appends wall seconds (taken
# around the process, to the nanosecond) to $work/NAME.TAG.t, peak KiB to
# $work/NAME.TAG.m, and keeps the last output line in $res/NAME.TAG.line
once() {
  name=$1; tag=$2; shift 2
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/time" "$@" > "$work/out" 2> "$work/err" || {
    echo "lua_compare: $name ($tag) failed:" >&2; cat "$work/err" >&2; return 1; }
  end=$(date +%s%N)
  echo "$start $end" | awk '{ printf "%.4f\n", ($2 - $1) / 1e9 }' >> "$work/$name.$tag.t"
  cat "$work/time" >> "$work/$name.$tag.m"
  tail -n 1 "$work/out" > "$res/$name.$tag.line"
}

# measure NAME KX_ARGS... -- PEER_COMMAND...: RUNS rounds, each running
# kxscript and then the peer, so that both meet the same load on a shared
# machine. Writes the medians of wall seconds and peak KiB of each to
# $res/NAME.kx and $res/NAME.lua, and the median of the rounds' ratios
# to $res/NAME.ratio.
measure() {
  name=$1; shift
  kx_args=""
  while [ "$1" != "--" ]; do kx_args="$kx_args $1"; shift; done
  shift
  : > "$work/$name.kx.t"; : > "$work/$name.kx.m"; : > "$work/$name.lua.t"; : > "$work/$name.lua.m"
  i=0
  while [ "$i" -lt "$runs" ]; do
    # shellcheck disable=SC2086  # the arguments are words without blanks
    once "$name" kx "$kx" $kx_args
    once "$name" lua "$@"
    i=$((i + 1))
  done
  for tag in kx lua; do
    echo "$(median < "$work/$name.$tag.t") $(median < "$work/$name.$tag.m")" > "$res/$name.$tag"
  done
  paste "$work/$name.kx.t" "$work/$name.lua.t" |
    awk '{ if ($2 > 0) printf "%.4f\n", $1 / $2 }' | median > "$res/$name.ratio"
}

printf '%-10s %10s %9s %10s %9s %8s  %s\n' bench kx_s kx_MiB lua_s lua_MiB ratio same_line
report() {
  name=$1
  read -r ks km < "$res/$name.kx"
  read -r ls lm < "$res/$name.lua"
  r=$(cat "$res/$name.ratio")
  same=yes
  cmp -s "$res/$name.kx.line" "$res/$name.lua.line" || same="NO: $(cat "$res/$name.kx.line") / $(cat "$res/$name.lua.line")"
  awk -v n="$name" -v ks="$ks" -v km="$km" -v ls="$ls" -v lm="$lm" -v r="$r" -v same="$same" 'BEGIN {
    r = (r == "") ? "n/a" : sprintf("%.2f", r)
    printf "%-10s %10.4f %9.1f %10.4f %9.1f %8s  %s\n", n, ks, km / 1024, ls, lm / 1024, r, same }'
}

# wanted NAME: whether ONLY (when set) names the program
wanted() { [ -z "${ONLY:-}" ] || case " $ONLY " in *" $1 "*) true ;; *) false ;; esac; }

for name in fib loop strings sieve; do
  wanted "$name" || continue
  measure "$name" "$bench/$name.pas" -- "$lua" "$bench/$name.lua"
  report "$name"
done
for name in array_writes array_fill array_growth array_report; do
  wanted "$name" || continue
  measure "$name" "$here/bench/engine/arrays/$name.pas" -- "$lua" "$here/bench/engine/arrays/$name.lua"
  report "$name"
done
# Compile only: no output line to compare, so both print nothing.
if wanted parse; then
  measure parse --check "$work/gen/parse.pas" -- "$luac" -p "$work/gen/parse.lua"
  report parse
fi
if wanted parse-run; then
  measure parse-run "$work/gen/parse.pas" -- "$lua" "$work/gen/parse.lua"
  report parse-run
fi
