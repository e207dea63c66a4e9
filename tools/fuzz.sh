#!/bin/sh
# Builds the front end's libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer, libraries instrumented for coverage) and runs
# each for a while.
#   tools/fuzz.sh [SECONDS_PER_TARGET]     (default 180)
# Crashing inputs are left in the build folder's fuzz/ directory as
# crash-*; keep them as regression cases in
# tests/engine/front/data/parser/fuzz/ (parser inputs, also the seeds) or
# data/xml/ (XML inputs).
set -eu
seconds=${1:-180}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KX_FUZZ_BUILD:-"$root/../build-fuzz"}
jobs=${KX_FUZZ_JOBS:-4}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DKX_SANITIZE=ON -DKX_BUILD_FUZZERS=ON -DKX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j8 --target fuzz_xml_reader fuzz_syntax_tree fuzz_vbscript_parser

mkdir -p "$build/fuzz/corpus_xml" "$build/fuzz/corpus_tree" "$build/fuzz/corpus_vbs"
cp "$root"/tests/platform/scriptcontrol/vbscript/golden/*.vbs "$build/fuzz/corpus_vbs/" 2>/dev/null || true
cp "$root"/engine/front/grammar/*.xml "$build/fuzz/corpus_xml/" 2>/dev/null || true
cp "$root"/tests/engine/front/data/parser/golden/*.xml "$build/fuzz/corpus_xml/" 2>/dev/null || true
cp "$root"/tests/engine/front/data/parser/golden/*.pas "$build/fuzz/corpus_tree/" 2>/dev/null || true
cp "$root"/tests/engine/front/data/parser/fuzz/* "$build/fuzz/corpus_tree/" 2>/dev/null || true

status=0
cd "$build/fuzz"
for target in fuzz_xml_reader fuzz_syntax_tree fuzz_vbscript_parser; do
  corpus=corpus_xml
  [ "$target" = fuzz_syntax_tree ] && corpus=corpus_tree
  [ "$target" = fuzz_vbscript_parser ] && corpus=corpus_vbs
  echo "== $target for ${seconds}s"
  find "$build" -name "$target" -type f -perm -u+x | head -n 1 > target_path
  "$(cat target_path)" -max_total_time="$seconds" -fork="$jobs" \
    -max_len=65536 "$corpus" || status=1
done
exit $status
