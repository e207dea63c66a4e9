#!/bin/sh
# Sets up a fresh machine, builds everything and runs the main job: the
# substitute host kxhost driving the bundled example plug-in folder.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/build.sh" >&2  # keep standard output for the host's DoAction lines
exec "$root/tools/demo.sh"
