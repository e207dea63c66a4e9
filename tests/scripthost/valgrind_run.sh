#!/bin/sh
# Runs kxhost with libtambrel.so on a copy of the example plug-in folder
# under valgrind: the host strings crossing the contract, the script
# controls and the registry must leave no error and no leak behind.
# Exits 77 (skipped) when valgrind is not installed.
set -eu
kxhost="$1" plugin="$2" examples="$3"
command -v valgrind >/dev/null 2>&1 || { echo "valgrind not installed: skipped"; exit 77; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -R "$examples/." "$dir/"
printf '0 1000\r\n' > "$dir/Tambrel.log"
# Without a display (the window's own leaks are the Qt tests' business);
# what the window library's initialisers keep for the process is not ours.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
valgrind -q --error-exitcode=9 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --suppressions="$(dirname "$0")/library_init.supp" \
  "$kxhost" -q --plugin-dir "$dir" --configure \
  --event DownloadAdded http://x/a.zip --event DownloadProgress "a.zip	50%" \
  --event DownloadFinished /tmp/a.zip "$plugin" >/dev/null
