#!/usr/bin/env bash
# Installs the .deb into this system (as root), checks that the installed tool binds the installed
# store, and runs a build's tests again beside it, since a test that binds a library must bind the
# build's and never the installed copy; then removes the package, also when a step fails. Runs the tests that bind the built libraries, leaving out those
# labelled slow, browser or wine, which bind nothing the package installs.
# Usage: tests/packaging/installed_package_suite_test.sh PACKAGE.deb BUILD_DIR
set -euo pipefail
deb=$(realpath "${1:?usage: installed_package_suite_test.sh PACKAGE.deb BUILD_DIR}")
build=$(realpath "${2:?usage: installed_package_suite_test.sh PACKAGE.deb BUILD_DIR}")
name=$(dpkg-deb --field "$deb" Package)

[ "$(id -u)" = 0 ] || { echo "the installed-package test installs into the system: run it as root"; exit 1; }
# The system holds one installed copy: a second test run on this machine waits for the first.
exec 9>/run/lock/veneerkit-deb-package-test.lock
flock 9
status=$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null || true)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
  echo "$name is on this system already ($status); remove it before testing the package"
  exit 1
fi

work=$(mktemp -d)
cleanup() {
  dpkg --purge "$name" >/dev/null || echo "could not remove $name; remove it by hand"
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -i "$deb" >/dev/null

# The installed tool binds the installed store, which holds what it selects.
export ORVEXA_HOME=$work
skins=/usr/share/veneerkit/examples/skins
veneerkit --skins "$skins" use Ocean >/dev/null
current=$(veneerkit --skins "$skins" current)
[ "${current%%	*}" = Ocean ] || { echo "the installed tool did not keep its selection: $current"; exit 1; }
unset ORVEXA_HOME
echo "installed $name; running the tests of $build beside it"
ctest --test-dir "$build" -LE 'slow|browser|wine' -j 4 --output-on-failure --no-tests=error
echo "installed package suite test passed"
