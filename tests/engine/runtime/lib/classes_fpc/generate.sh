#!/bin/sh
# Regenerates the string-list tables beside this script with fpc (3.2.2,
# with the FCL). The tests read the committed tables; they never need fpc.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fpc -O2 -FE"$work" -o"$work/gen" "$here/gen_string_list_tables.pas" >/dev/null
cd "$here" && "$work/gen"
