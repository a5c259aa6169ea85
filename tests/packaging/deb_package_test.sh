#!/usr/bin/env bash
# Installs the .deb into this system (as root), runs the tool from PATH on the installed example
# themes, builds and runs examples/host against the installed package, then removes the package,
# also when a step fails.
# Usage: tests/packaging/deb_package_test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "${1:?usage: deb_package_test.sh PACKAGE.deb}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
name=$(dpkg-deb --field "$deb" Package)
version=$(dpkg-deb --field "$deb" Version)

[ "$(id -u)" = 0 ] || { echo "the .deb test installs into the system: run it as root"; exit 1; }
# The system holds one installed copy: a second test run on this machine waits for the first.
exec 9>/run/lock/veneerkit-deb-package-test.lock
flock 9
# The machine must be left as it was, so an installed copy is never replaced.
status=$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || true)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
  echo "$name is on this system already ($status); remove it before testing the package"
  exit 1
fi

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6; do
  grep -q "\b$library (>=" <<<"$depends" || { echo "Depends lacks $library: $depends"; exit 1; }
done

work=$(mktemp -d)
cleanup() {
  dpkg --purge "$name" >/dev/null || echo "could not remove $name; remove it by hand"
  rm -rf "$work"
}
trap cleanup EXIT

dpkg-deb -x "$deb" "$work/contents"
major=${version%%.*}
bash "$source_dir/tests/packaging/check_package_files.sh" "$work/contents/usr" share/veneerkit/examples \
  bin/veneerkit include/veneerkit/veneerkit.h include/veneerkit/veneerkit.hpp \
  lib/libveneerkit.so "lib/libveneerkit.so.$major" "lib/libveneerkit.so.$version" \
  lib/liborvexa.so "lib/liborvexa.so.$major" "lib/liborvexa.so.$version" \
  lib/cmake/Veneerkit/VeneerkitConfig.cmake lib/cmake/Veneerkit/VeneerkitConfigVersion.cmake \
  lib/cmake/Veneerkit/VeneerkitTargets.cmake "lib/cmake/Veneerkit/VeneerkitTargets-*.cmake" \
  lib/pkgconfig/veneerkit.pc

dpkg -i "$deb" >/dev/null
echo "installed $name $version"
[ "$(command -v veneerkit)" = /usr/bin/veneerkit ] || { echo "veneerkit is not /usr/bin/veneerkit on PATH"; exit 1; }
[ "$(veneerkit --version)" = "veneerkit $version" ] || { echo "veneerkit --version does not say $version"; exit 1; }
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
