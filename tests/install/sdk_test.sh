#!/bin/sh
# Installs the build into a scratch prefix, builds the example plug-in of
# the installed documentation outside the tree (with the CMake package
# config, then with pkg-config) and runs each with the installed kxhost.
#   sdk_test.sh BUILD_DIR "EXTRA_CXX_FLAGS"
set -eu
build="$1" flags="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
# The plug-in's host calls, as the installed kxhost prints them.
check_plugin() {
  out="$("$prefix/bin/kxhost" -q --event Hello "big world" "$1")" || fail "kxhost on $1"
  expected="$(printf 'DoAction\tLog\tEcho started\nDoAction\tHello\tbig world')"
  [ "$out" = "$expected" ] || fail "$1 printed: $out"
  exports="$(nm -D --defined-only "$1" | awk '{print $3}')"
  [ "$exports" = "RegisterPlugIn" ] || fail "$1 exports: $exports"
}

example="$prefix/share/doc/kestrix/examples/sdk_plugin"
cmake -S "$example" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null || fail "configuring the example"
cmake --build "$scratch/cmake-build" >/dev/null || fail "building the example with CMake"
check_plugin "$scratch/cmake-build/libechoplugin.so"

# shellcheck disable=SC2046,SC2086
c++ -shared -fPIC $flags -o "$scratch/libechoplugin.so" "$example/echo_plugin.cpp" \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs kestrix) || fail "building with pkg-config"
check_plugin "$scratch/libechoplugin.so"

for page in kxhost kxscript; do
  [ -s "$prefix/share/man/man1/$page.1" ] || fail "no manual page for $page"
done
echo "the installed kit builds and runs the example plug-in"
