#!/bin/sh
# The main job: kxhost drives each plug-in through its whole lifecycle with
# the sample events of examples/events.txt. Standard output shows every
# DoAction the host receives; standard error shows what the host does.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KX_BUILD_DIR:-$root/build}"
host="$build/host/kxhost"
events="$root/examples/events.txt"

# run LIBRARY PLUGIN_DIR [KXHOST OPTIONS...]: identity, then a full lifecycle.
run() {
  lib="$1" dir="$2"
  shift 2
  if [ ! -f "$lib" ]; then
    echo "demo: $lib is not built; skipped" >&2
    return 0
  fi
  echo "== $(basename "$lib"): identity" >&2
  "$host" --identity "$lib"
  echo "== $(basename "$lib"): lifecycle" >&2
  "$host" --plugin-dir "$dir" --configure --events "$events" "$@" "$lib"
}

# Tambrel works on a copy of the example folder: it writes its log, the
# per-script error log and the script list there, and the repository stays clean.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -R "$root/examples/plugins/." "$tmp/"
run "$build/scripthost/libtambrel.so" "$tmp" --answer "GetVersion=kxhost demo"
for file in "$tmp/Tambrel.log" "$tmp"/*.error.log; do
  [ -f "$file" ] || continue
  echo "== $(basename "$file")" >&2
  cat "$file" >&2
done

# The script engine on its own: kxscript runs the example Pascal script and
# hands it one event afterwards.
kxscript="$build/tools/kxscript/kxscript"
if [ -x "$kxscript" ]; then
  echo "== kxscript examples/pascal/download_report.pas" >&2
  "$kxscript" "$root/examples/pascal/download_report.pas" --event DownloadComplete "notes.txt|2048"
fi
