# Sourced by the bench run scripts: builds a preset's targets and runs a benchmark program with a
# settings store of its own in a temp folder (never the user's), the Windows ones under Wine in
# the windows preset's private prefix.

bench_store=$(mktemp -d)
# Windows programs start through this, not through wine itself: see the script.
wine_run=$PWD/cmake/wine-fixed-layout.sh
trap 'rm -rf "$bench_store"' EXIT

# build_bench PRESET TARGETS...
build_bench() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j 4 --target "$@" >/dev/null
}

# run_native_bench NAME [ARGS...]: build/native/bench/NAME/NAME
run_native_bench() {
  local name=$1
  shift
  ORVEXA_HOME="$bench_store/native" "build/native/bench/$name/$name" "$@"
}

# run_windows_bench NAME [ARGS...]: build/windows/bench/NAME/NAME.exe under Wine
run_windows_bench() {
  local name=$1
  shift
  export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all
  [ -d "$WINEPREFIX" ] || "$wine_run" wineboot.exe --init
  mkdir -p "$bench_store/windows"
  ORVEXA_HOME="Z:$bench_store/windows" "$wine_run" "build/windows/bench/$name/$name.exe" "$@"
}
