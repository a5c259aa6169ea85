#!/usr/bin/env bash
# Builds examples/host against an installed Veneerkit twice, through its CMake package and
# through its pkg-config file, puts the example themes beside each and runs them (under Wine for
# the windows preset). For the windows preset a third host is built through the CMake package as
# Visual Studio builds (clang and lld-link), which must link Veneerkit.lib.
# Usage: tests/packaging/host_package_test.sh PRESET BUILD_DIR           installs the build tree into a
#                                                              temporary prefix first
#        tests/packaging/host_package_test.sh PRESET --installed PREFIX  uses a package unpacked or
#                                                              installed at PREFIX
set -euo pipefail

usage="usage: host_package_test.sh PRESET BUILD_DIR | PRESET --installed PREFIX"
preset=${1:?$usage}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/support/work_folder.sh"
make_work_folder

if [ "${2:-}" = --installed ]; then
  prefix=${3:?$usage}
else
  prefix=$work/prefix
  cmake --install "${2:-$source_dir/build/$preset}" --prefix "$prefix" >/dev/null
fi

toolchain=()
run=()
compiler=cc
if [ "$preset" = windows ]; then
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake")
  compiler=x86_64-w64-mingw32-gcc-posix
  run=(wine)
  use_private_wine_prefix
  mkdir -p "$work/store"
  export ORVEXA_HOME="Z:$work/store"
else
  mkdir -p "$work/store"
  export ORVEXA_HOME=$work/store
fi

# Each host gets the themes, and on Windows the DLLs, beside it, where a host keeps them.
place_beside() {
  cp -r "$source_dir/examples/skins" "$1/skins"
  if [ "$preset" = windows ]; then
    cp "$prefix/bin/Veneerkit.dll" "$prefix/bin/Orvexa.dll" "$1/"
  fi
}

# The cross toolchain searches packages only under its own root, so the config folder is named.
config_dir=$(dirname "$(find "$prefix" -path '*/cmake/Veneerkit/VeneerkitConfig.cmake' | head -n 1)")
cmake -S "$source_dir/examples/host" -B "$work/cmake-host" -G Ninja "${toolchain[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" -DVeneerkit_DIR="$config_dir" >/dev/null
cmake --build "$work/cmake-host" >/dev/null
place_beside "$work/cmake-host"

builds=(cmake-host pkg-config-host)
if [ "$preset" = windows ]; then
  cmake -S "$source_dir/examples/host" -B "$work/msvc-host" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/tests/packaging/msvc-style-clang.cmake" \
    -DVeneerkit_DIR="$config_dir" >/dev/null
  link_line=$(cmake --build "$work/msvc-host" --verbose | grep -F -- 'veneerkit_host.exe')
  grep -q "[/ ]Veneerkit\.lib\b" <<<"$link_line" ||
    { echo "msvc-host: not linked against Veneerkit.lib: $link_line"; exit 1; }
  place_beside "$work/msvc-host"
  builds+=(msvc-host)
fi

pc_dir=$(dirname "$(find "$prefix" -path '*/pkgconfig/veneerkit.pc' | head -n 1)")
export PKG_CONFIG_PATH=$pc_dir
mkdir -p "$work/pkg-config-host"
# The run path is the library folder the file names, so the host runs with the installed library.
libdir=$(pkg-config --variable=libdir veneerkit)
read -r -a flags <<<"$(pkg-config --cflags --libs veneerkit)"
"$compiler" -std=c11 -Wall -Wextra -Wpedantic -Werror "$source_dir/examples/host/main.c" "${flags[@]}" \
  -Wl,-rpath,"$libdir" -o "$work/pkg-config-host/veneerkit_host"
place_beside "$work/pkg-config-host"

expected=(
  "theme: Default"
  "title: Default Demo"
  "font: Segoe UI"
  "window: 100 80 800 600"
  "text color: #202020"
  "themes: 3"
  "  theme: Default"
  "  theme: Graphite"
  "  theme: Ocean"
  "unregistered: 1"
)
for build in "${builds[@]}"; do
  host=$work/$build/veneerkit_host
  [ "$preset" = windows ] && host=$host.exe
  echo "== $build"
  output=$("${run[@]}" "$host" | tr -d '\r')
  echo "$output"
  for line in "${expected[@]}"; do
    grep -qxF -- "$line" <<<"$output" || { echo "$build: missing line: $line"; exit 1; }
  done
  grep -q "^button image: .*main.images.button.png$" <<<"$output" || { echo "$build: no button image path"; exit 1; }
done
echo "host package test passed"
