#!/usr/bin/env bash
# Builds examples/host against an installed Veneerkit twice, through its CMake package and
# through its pkg-config file, puts the example themes beside each and runs them (under Wine for
# the windows preset); a C++17 host of veneerkit.hpp is built both ways too. For the windows preset
# a further host is built through the CMake package as Visual Studio builds (clang and lld-link),
# which must link Veneerkit.lib.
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
cxx_compiler=c++
# A Windows host carries its compiler's runtime inside, as the toolchain file links it.
static_runtime=()
if [ "$preset" = windows ]; then
  static_runtime=(-static)
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake")
  compiler=x86_64-w64-mingw32-gcc-posix
  cxx_compiler=x86_64-w64-mingw32-g++-posix
  run=("$wine_run")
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

# The C++ host: the wrapper's module object over the same themes.
mkdir -p "$work/cpp-source"
cat >"$work/cpp-source/main.cpp" <<'EOF'
#include <cstdio>
#include <string>
#include <veneerkit/veneerkit.hpp>

#if defined(_WIN32)
#define T(text) L##text
#else
#define T(text) u##text
#endif

int main() {
    veneerkit::Module module(T("main"));
    std::string title;
    for (const vk_char unit : module.Option(T("MainWindow"), T("Title"))) title += char(unit);
    std::printf("title: %s\n", title.c_str());
    const veneerkit::ControlPos window = module.Position(T("MainWindow"));
    std::printf("window: %d %d %d %d\n", window.left, window.top, window.width, window.height);
    return 0;
}
EOF
cat >"$work/cpp-source/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(VeneerkitCppHost LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Veneerkit 1 REQUIRED)
add_executable(veneerkit_host main.cpp)
target_compile_options(veneerkit_host PRIVATE -Wall -Wextra -Wpedantic -Werror)
target_link_libraries(veneerkit_host PRIVATE Veneerkit::veneerkit)
EOF
cmake -S "$work/cpp-source" -B "$work/cpp-cmake-host" -G Ninja "${toolchain[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" -DVeneerkit_DIR="$config_dir" >/dev/null
cmake --build "$work/cpp-cmake-host" >/dev/null
place_beside "$work/cpp-cmake-host"

builds=(cmake-host pkg-config-host)
cpp_builds=(cpp-cmake-host cpp-pkg-config-host)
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
mkdir -p "$work/cpp-pkg-config-host"
"$cxx_compiler" -std=c++17 -Wall -Wextra -Wpedantic -Werror "$work/cpp-source/main.cpp" "${flags[@]}" \
  "${static_runtime[@]}" -Wl,-rpath,"$libdir" -o "$work/cpp-pkg-config-host/veneerkit_host"
place_beside "$work/cpp-pkg-config-host"

run_host() {
  local host=$work/$1/veneerkit_host
  [ "$preset" = windows ] && host=$host.exe
  echo "== $1" >&2
  "${run[@]}" "$host" | tr -d '\r'
}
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
  output=$(run_host "$build")
  echo "$output"
  for line in "${expected[@]}"; do
    grep -qxF -- "$line" <<<"$output" || { echo "$build: missing line: $line"; exit 1; }
  done
  grep -q "^button image: .*main.images.button.png$" <<<"$output" || { echo "$build: no button image path"; exit 1; }
done
for build in "${cpp_builds[@]}"; do
  output=$(run_host "$build")
  echo "$output"
  for line in "title: Default Demo" "window: 100 80 800 600"; do
    grep -qxF -- "$line" <<<"$output" || { echo "$build: missing line: $line"; exit 1; }
  done
done
echo "host package test passed"
