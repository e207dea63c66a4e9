#!/bin/sh
# Installs every Debian package that the build, the tests and the main job
# need, and only those that are missing.
set -eu

PACKAGES="
  cmake make g++ pkg-config dpkg-dev
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  duktape-dev
  libdw-dev
  clang libclang-rt-14-dev
  valgrind
  lua5.4
  fp-compiler fp-units-fcl python3
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-extra
  libglib2.0-dev xvfb fonts-wine
"

missing=""
for pkg in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done

if [ -n "$missing" ]; then
  echo "setup: installing$missing" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
