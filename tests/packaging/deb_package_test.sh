#!/usr/bin/env bash
# Installs the Debian packages libveneerkit1, libveneerkit-dev and veneerkit-tools into this system
# (as root), runs the tool from PATH on the installed example themes, builds and runs examples/host
# against the installed packages, then removes them, also when a step fails.
# Usage: tests/packaging/deb_package_test.sh FOLDER     (the folder tools/make-debian-packages.sh wrote)
set -euo pipefail
folder=$(realpath "${1:?usage: deb_package_test.sh FOLDER}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
names=(libveneerkit1 libveneerkit-dev veneerkit-tools)
debs=()
for name in "${names[@]}"; do
  debs+=("$(ls "$folder/${name}"_*.deb)")
done
version=$(dpkg-deb --field "${debs[0]}" Version)

[ "$(id -u)" = 0 ] || { echo "the .deb test installs into the system: run it as root"; exit 1; }
# The system holds one installed copy: a second test run on this machine waits for the first.
exec 9>/run/lock/veneerkit-deb-package-test.lock
flock 9
# The machine must be left as it was, so an installed copy is never replaced.
for name in "${names[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || true)
  if [ -n "$status" ] && [ "$status" != not-installed ]; then
    echo "$name is on this system already ($status); remove it before testing the packages"
    exit 1
  fi
done

depends=$(dpkg-deb --field "${debs[0]}" Depends)
for library in libc6 libstdc++6; do
  grep -q "\b$library (>=" <<<"$depends" || { echo "libveneerkit1's Depends lacks $library: $depends"; exit 1; }
done
for deb in "${debs[@]:1}"; do
  grep -qF "libveneerkit1 (= $version)" <<<"$(dpkg-deb --field "$deb" Depends)" ||
    { echo "$deb does not depend on libveneerkit1 (= $version)"; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  dpkg --purge "${names[@]}" >/dev/null || echo "could not remove ${names[*]}; remove them by hand"
  rm -rf "$work"
}
trap cleanup EXIT

dpkg -i "${debs[@]}" >/dev/null
echo "installed ${names[*]} $version"
[ "$(command -v veneerkit)" = /usr/bin/veneerkit ] || { echo "veneerkit is not /usr/bin/veneerkit on PATH"; exit 1; }
[ "$(veneerkit --version)" = "veneerkit ${version%-*}" ] ||
  { echo "veneerkit --version does not say ${version%-*}"; exit 1; }
mkdir -p "$work/store"
export ORVEXA_HOME=$work/store
themes=$(veneerkit --skins /usr/share/veneerkit/examples/skins themes)
echo "$themes"
for theme in Default Graphite Ocean; do
  grep -q "^[* ] $theme	/usr/share/veneerkit/examples/skins/" <<<"$themes" ||
    { echo "the installed tool does not list $theme"; exit 1; }
done

bash "$source_dir/tests/packaging/host_package_test.sh" native --installed /usr
echo "deb package test passed"
