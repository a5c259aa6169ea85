#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, builds examples/host against the installed CMake
# package, puts the example themes beside it and runs it (under Wine for the windows preset).
# Usage: tests/host_package_test.sh PRESET [BUILD_DIR]
set -euo pipefail

preset=${1:?usage: host_package_test.sh PRESET [BUILD_DIR]}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${2:-$source_dir/build/$preset}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

toolchain=()
run=()
if [ "$preset" = windows ]; then
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake")
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all
  run=(wine)
fi

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
# The cross toolchain searches packages only under its own root, so the config folder is named.
config_dir=$(dirname "$(find "$work/prefix" -name VeneerkitConfig.cmake)")
cmake -S "$source_dir/examples/host" -B "$work/host" -G Ninja "${toolchain[@]}" \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DVeneerkit_DIR="$config_dir" >/dev/null
cmake --build "$work/host" >/dev/null

host=$work/host/veneerkit_host
cp -r "$source_dir/examples/skins" "$work/host/skins"
if [ "$preset" = windows ]; then
  host=$host.exe
  cp "$work/prefix/bin/Veneerkit.dll" "$work/prefix/bin/Orvexa.dll" "$work/host/"
  mkdir -p "$work/store"
  export ORVEXA_HOME="Z:$work/store"
  wineboot --init >/dev/null 2>&1
else
  mkdir -p "$work/store"
  export ORVEXA_HOME=$work/store
fi

# The pkg-config file must name the installed library too.
pc=$(find "$work/prefix" -name veneerkit.pc)
if command -v pkg-config >/dev/null; then
  PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --libs veneerkit | grep -q -- "-L$work/prefix/.*-l[Vv]eneerkit" ||
    { echo "veneerkit.pc does not name the installed library"; exit 1; }
fi

output=$("${run[@]}" "$host" | tr -d '\r')
echo "$output"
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
for line in "${expected[@]}"; do
  grep -qxF -- "$line" <<<"$output" || { echo "missing line: $line"; exit 1; }
done
grep -q "^button image: .*main.images.button.png$" <<<"$output" || { echo "no button image path"; exit 1; }
echo "host package test passed"
