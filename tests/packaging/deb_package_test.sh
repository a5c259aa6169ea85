#!/usr/bin/env bash
# Installs the Debian packages libveneerkit1, libveneerkit-dev and veneerkit-tools into this system
# (as root), runs the tool from PATH on the installed example themes, builds and runs examples/host
# against the installed packages, then removes them, also when a step fails.
# Usage: tests/packaging/deb_package_test.sh FOLDER     (the folder tools/make-debian-packages.sh wrote)
set -euo pipefail
folder=$(realpath "${1:?usage: deb_package_test.sh FOLDER}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/system_packages.sh" "$folder"
version=$(dpkg-deb --field "${debs[0]}" Version)

depends=$(dpkg-deb --field "${debs[0]}" Depends)
for library in libc6 libstdc++6; do
  grep -q "\b$library (>=" <<<"$depends" || { echo "libveneerkit1's Depends lacks $library: $depends"; exit 1; }
done
for deb in "${debs[@]:1}"; do
  grep -qF "libveneerkit1 (= $version)" <<<"$(dpkg-deb --field "$deb" Depends)" ||
    { echo "$deb does not depend on libveneerkit1 (= $version)"; exit 1; }
done

work=$(mktemp -d)
on_exit rm -rf "$work"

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
