#!/bin/sh
# Regenerates format_cases.tsv with Free Pascal 3.2.2 (needed only here;
# the tests read the committed table).
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fpc -O1 -FE"$work" "$here/gen_tables.pas" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
TZ=UTC "$work/gen_tables" "$here/format_cases.tsv"
