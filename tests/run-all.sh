#!/usr/bin/env bash
# Installs what the builds need (Debian 12, as root), then builds and tests every preset:
# windows first, so that the native differential test can run the Windows reader under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config git
  googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  clang-14 libclang-rt-14-dev
  libinih-dev libsimpleini-dev libcli11-dev nlohmann-json3-dev
  chromium
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
# The native differential test then must find the Windows reader; it may not skip.
export VENEERKIT_REQUIRE_WINDOWS_DUMP=1
# The browser test of the preview pages, likewise.
export VENEERKIT_REQUIRE_BROWSER=1
for preset in windows native sanitize; do
  echo "=== $preset"
  cmake --preset "$preset" -DVENEERKIT_WERROR=ON
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --no-tests=error
done

if [ -x fuzz/run.sh ]; then
  echo "=== fuzz"
  bash fuzz/run.sh 10
fi
echo "all tests passed"
