#!/usr/bin/env bash
# Installs the Debian packages into this system (as root), checks that the installed tool binds
# the installed store, and runs a build's tests again beside them, since a test that binds a
# library must bind the build's and never the installed copy; then removes them, also when a step
# fails. Runs every test of the build but those labelled wine, whose Windows programs cannot see
# what the packages install; the slow ones too, as the out-of-memory and store-fault tests bind
# the built libraries like the rest.
# Usage: tests/packaging/installed_package_suite_test.sh FOLDER BUILD_DIR
#        (FOLDER: what tools/make-debian-packages.sh wrote)
set -euo pipefail
usage="usage: installed_package_suite_test.sh FOLDER BUILD_DIR"
folder=$(realpath "${1:?$usage}")
build=$(realpath "${2:?$usage}")
source "$(dirname "$0")/system_packages.sh" "$folder"

work=$(mktemp -d)
on_exit rm -rf "$work"
dpkg -i "${debs[@]}" >/dev/null

# The installed tool binds the installed store, which keeps what it selects.
export ORVEXA_HOME=$work
skins=/usr/share/veneerkit/examples/skins
veneerkit --skins "$skins" use Ocean >/dev/null
current=$(veneerkit --skins "$skins" current)
[ "${current%%	*}" = Ocean ] || { echo "the installed tool did not keep its selection: $current"; exit 1; }
unset ORVEXA_HOME
echo "installed ${names[*]}; running the tests of $build beside them"
ctest --test-dir "$build" -LE wine -j 4 --output-on-failure --no-tests=error
echo "installed package suite test passed"
