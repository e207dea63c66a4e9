#!/bin/sh
# What every script pays before its first statement: runs the empty
# program "begin end." through kxscript and lua5.4 -e '' in the same
# rounds and prints the median wall time of each and the median of the
# rounds' ratios kxscript / lua5.4. With valgrind installed it also prints
# the instructions of one run of each (callgrind), which do not swing with
# the load of the machine.
#
#   bench/engine/startup_compare.sh [KXSCRIPT] [ROUNDS]
#
# KXSCRIPT defaults to build/tools/kxscript/kxscript, ROUNDS to 20 (each
# round starts each program ten times).
set -eu

here=$(cd "$(dirname "$0")/../.." && pwd)
kx=${1:-$here/build/tools/kxscript/kxscript}
rounds=${2:-20}
lua=${LUA:-lua5.4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -x "$kx" ] || { echo "startup_compare: no kxscript at $kx" >&2; exit 1; }
command -v "$lua" >/dev/null || { echo "startup_compare: $lua not installed (tools/setup.sh)" >&2; exit 1; }
printf 'begin end.\n' > "$work/empty.pas"

# median of the numbers on standard input
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# nanoseconds of one start of the command, averaged over a batch of ten
# (so that reading the clock costs little against the starts)
batch() {
  start=$(date +%s%N)
  for _ in 1 2 3 4 5 6 7 8 9 10; do "$@" > /dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(((end - start) / 10))
}

i=0
while [ "$i" -lt "$rounds" ]; do
  k=$(batch "$kx" "$work/empty.pas")
  l=$(batch "$lua" -e '')
  echo "$k" >> "$work/kx"
  echo "$l" >> "$work/lua"
  echo "$k $l" | awk '{ if ($2 > 0) printf "%.4f\n", $1 / $2 }' >> "$work/ratio"
  i=$((i + 1))
done
kx_ms=$(median < "$work/kx" | awk '{ printf "%.3f", $1 / 1e6 }')
lua_ms=$(median < "$work/lua" | awk '{ printf "%.3f", $1 / 1e6 }')
printf '%-10s %10s %10s %8s\n' start kx_ms lua_ms ratio
printf '%-10s %10s %10s %8s\n' wall "$kx_ms" "$lua_ms" "$(median < "$work/ratio")"

if command -v valgrind >/dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      awk '/refs:/ { gsub(",", "", $NF); print $NF }'
  }
  ki=$(instructions "$kx" "$work/empty.pas")
  li=$(instructions "$lua" -e '')
  printf '%-10s %10s %10s %8s\n' instr "$ki" "$li" "$(echo "$ki $li" | awk '{ printf "%.2f", $1 / $2 }')"
fi
