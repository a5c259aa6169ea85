#!/usr/bin/env bash
# A whole host start (10 modules, 20 themes) as a host starts, a new process each time, on the
# native build and on the Windows build under Wine, and how many times slower the Windows start
# is. The themes are written once and left to settle first, as installed ones are. Builds what it
# needs in build/native and build/windows first.
# Usage: bash bench/run-host-start-bench.sh [STARTS]   (11 starts of each build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
starts=${1:-11}
build_bench native host_start_bench
build_bench windows host_start_bench
milliseconds() { tr -d '\r' | sed -n 's/^host start .*: \([0-9.]*\) ms$/\1/p'; }
# The median, lowest and highest of the numbers on standard input.
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f %.3f %.3f", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
run_native_bench host_start_bench write
run_windows_bench host_start_bench write
sleep 3
native_times=""
windows_times=""
# Taken in turn, so that a change in the machine's load falls on both.
for _ in $(seq "$starts"); do
  native_times+="$(run_native_bench host_start_bench start | milliseconds)"$'\n'
  windows_times+="$(run_windows_bench host_start_bench start | milliseconds)"$'\n'
done
run_native_bench host_start_bench remove
run_windows_bench host_start_bench remove
read -r native native_low native_high <<<"$(grep . <<<"$native_times" | spread)"
read -r windows windows_low windows_high <<<"$(grep . <<<"$windows_times" | spread)"
echo "native:  $native ms (of $starts starts: $native_low to $native_high)"
echo "windows: $windows ms (of $starts starts: $windows_low to $windows_high)"
awk -v n="$native" -v w="$windows" 'BEGIN { printf "windows / native: %.2fx\n", w / n }'
