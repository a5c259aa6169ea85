# shellcheck shell=bash
# Sourced by the package tests: a temporary work folder, removed on exit, and a Wine prefix of
# the test's own inside it.

# Windows programs start through this, not through wine itself: see the script.
wine_run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/wine-fixed-layout.sh

make_work_folder() {
  work=$(mktemp -d)
  trap remove_work_folder EXIT
}

use_private_wine_prefix() {
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all
  "$wine_run" wineboot.exe --init >/dev/null 2>&1
}

# The prefix's wineserver lingers after the last program and still writes its registry files,
# which makes the removal fail, so it is stopped first.
remove_work_folder() {
  if [ "${WINEPREFIX:-}" = "$work/wineprefix" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
