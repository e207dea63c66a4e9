#!/bin/sh
# Makes the Debian package, unpacks it into a scratch root with dpkg -x and
# runs the installed example plug-in folder with the unpacked kxhost and
# Tambrel, as a user would after installing it.
#   package_test.sh BUILD_DIR
set -eu
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$scratch"/out/kestrix_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libstdc++6 libgcc-s1; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

root="$scratch/root"
dpkg -x "$deb" "$root"
docs="$root/usr/share/doc/kestrix/examples"
cp -R "$docs/plugins" "$scratch/plugins"
out="$("$root/usr/bin/kxhost" -q --plugin-dir "$scratch/plugins" --answer "GetVersion=kxhost 1.0" \
       --events "$docs/events.txt" "$root/usr/lib/kestrix/plugins/libtambrel.so" |
       grep -v "^DoAction	GetPluginDir	")" || fail "kxhost: $out"
expected="$(printf '%s\n' \
  'DoAction	GetVersion	' \
  'DoAction	Log	Download notifier started (auto) on kxhost 1.0' \
  'DoAction	Log	Added #1: https://example.org/files/report.pdf' \
  'DoAction	ShowNotification	Finished: /home/user/Downloads/report.pdf' \
  'DoAction	SetStatus	done' \
  'DoAction	Log	Download notifier stopping after 1 download(s)')"
[ "$out" = "$expected" ] || fail "the example folder printed: $out"
[ -s "$scratch/plugins/progress.error.log" ] || fail "no progress.error.log"
"$root/usr/bin/kxscript" --help >/dev/null || fail "kxscript --help"
echo "the package unpacks and runs the example plug-in folder"
