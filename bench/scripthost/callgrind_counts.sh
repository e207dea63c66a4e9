#!/bin/sh
# Instructions per event and script on both paths of tambrel_event_bench,
# counted by callgrind: the difference between a run of FEW and one of MANY
# events, so the set-up (heaps, loading the scripts) cancels out.
#   callgrind_counts.sh path/to/tambrel_event_bench [script]
set -eu
bench="$1" script="${2:-compare}"
few=100 many=600 scripts=10
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count() {  # path events -> instructions of the whole run
  valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$bench" --events="$2" --path="$1" \
    --script="$script" 2>&1 | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
for path in whole bare; do
  a=$(count "$path" "$few")
  b=$(count "$path" "$many")
  echo "$path $(( (b - a) / (many - few) / scripts ))"
done | awk '{ ir[$1] = $2; print $1 ": " $2 " instructions per script" }
            END { printf "ratio: %.2f\n", ir["whole"] / ir["bare"] }'
