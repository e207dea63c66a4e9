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

run "$build/tests/host/testplugin/libkxtestplugin.so" "$root/examples/plugins" \
    --answer "GetVersion=kxhost demo" --event ask "GetVersion	"
