#!/usr/bin/env bash
# A whole host start (10 modules, 20 themes) on the native build and on the Windows build under
# Wine, and how many times slower the Windows start is. Builds what it needs in build/native and
# build/windows first.
# Usage: bash bench/run-host-start-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
build_bench native host_start_bench
build_bench windows host_start_bench
milliseconds() { tr -d '\r' | sed -n 's/^host start .*: \([0-9.]*\) ms$/\1/p'; }
native=$(run_native_bench host_start_bench | milliseconds)
windows=$(run_windows_bench host_start_bench | milliseconds)
echo "native:  $native ms"
echo "windows: $windows ms"
awk -v n="$native" -v w="$windows" 'BEGIN { printf "windows / native: %.1fx\n", w / n }'
