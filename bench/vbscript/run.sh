#!/bin/sh
# Times each program in VBScript and in JScript (Duktape) through the
# same script control, alternating, RUNS times each (default 5), and
# prints the medians and the ratio VBScript / JScript.
#   bench/vbscript/run.sh [BUILD_DIR] [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build"}
runs=${2:-5}
run="$build/tools/vbscript/kx_scriptrun"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
time_one() {  # LANGUAGE FILE -> seconds
  start=$(date +%s.%N)
  "$run" "$1" "$2" > /tmp/kx_bench_out.$$
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
printf '%-8s %10s %10s %8s  %s\n' bench vbscript jscript ratio "last line (vbs / js)"
for name in fib loop strings; do
  : > /tmp/kx_bench_v.$$; : > /tmp/kx_bench_j.$$
  for i in $(seq "$runs"); do
    time_one VBScript "$here/$name.vbs" >> /tmp/kx_bench_v.$$; vout=$(tail -n 1 /tmp/kx_bench_out.$$)
    time_one JScript "$here/$name.js" >> /tmp/kx_bench_j.$$; jout=$(tail -n 1 /tmp/kx_bench_out.$$)
  done
  v=$(median < /tmp/kx_bench_v.$$); j=$(median < /tmp/kx_bench_j.$$)
  printf '%-8s %10.3f %10.3f %8.2f  %s / %s\n' "$name" "$v" "$j" "$(echo "$v / $j" | bc -l)" "$vout" "$jout"
done
rm -f /tmp/kx_bench_v.$$ /tmp/kx_bench_j.$$ /tmp/kx_bench_out.$$
