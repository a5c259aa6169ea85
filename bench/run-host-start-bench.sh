#!/usr/bin/env bash
# A whole host start (10 modules, 20 themes) as a host starts, a new process each time, on the
# native build and on the Windows build under Wine, and how many times slower the Windows start
# is, then where the time goes (the stages of a start, each build's median) and the floor under
# it: the OS's own calls for what no exact start can skip, parsing nothing. The themes are
# written once and left to settle first, as installed ones are. Builds what it needs in
# build/native and build/windows first.
# Usage: bash bench/run-host-start-bench.sh [STARTS]   (11 starts of each build by default)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
starts=${1:-11}
build_bench native host_start_bench
build_bench windows host_start_bench
# The start's milliseconds, a space, and those of its first registration.
milliseconds() {
  tr -d '\r' | sed -n 's/^host start .*: \([0-9.]*\) ms$/\1/p; s/^of which .*: \([0-9.]*\) ms$/\1/p' |
    paste -sd ' '
}
# The milliseconds of the floor of a start.
floor_milliseconds() { tr -d '\r' | sed -n 's/^floor of a start .*: \([0-9.]*\) ms$/\1/p'; }
# The milliseconds of the stages, store, scan and registration, on one line.
stage_milliseconds() {
  tr -d '\r' | sed -n 's/^stage .*: \([0-9.]*\) ms$/\1/p' | paste -sd ' '
}
# The median, lowest and highest of the numbers on standard input.
spread() { sort -g | awk '{ v[NR] = $1 } END { printf "%.3f %.3f %.3f", v[int((NR + 1) / 2)], v[1], v[NR] }'; }
run_native_bench host_start_bench write
run_windows_bench host_start_bench write
sleep 3
native_times=""
windows_times=""
native_firsts=""
windows_firsts=""
# Taken in turn, so that a change in the machine's load falls on both.
for _ in $(seq "$starts"); do
  read -r total first <<<"$(run_native_bench host_start_bench start | milliseconds)"
  native_times+="$total"$'\n'
  native_firsts+="$first"$'\n'
  read -r total first <<<"$(run_windows_bench host_start_bench start | milliseconds)"
  windows_times+="$total"$'\n'
  windows_firsts+="$first"$'\n'
done
# Where the time of a start goes, stage by stage, in starts of their own.
stages=""
for _ in $(seq "$starts"); do
  stages+="native $(run_native_bench host_start_bench stages | stage_milliseconds)"$'\n'
  stages+="windows $(run_windows_bench host_start_bench stages | stage_milliseconds)"$'\n'
done
# The floor, in starts of their own as well.
native_floors=""
windows_floors=""
for _ in $(seq "$starts"); do
  native_floors+="$(run_native_bench host_start_bench floor | floor_milliseconds)"$'\n'
  windows_floors+="$(run_windows_bench host_start_bench floor | floor_milliseconds)"$'\n'
done
run_native_bench host_start_bench remove
run_windows_bench host_start_bench remove
read -r native native_low native_high <<<"$(grep . <<<"$native_times" | spread)"
read -r windows windows_low windows_high <<<"$(grep . <<<"$windows_times" | spread)"
read -r native_first native_first_low native_first_high <<<"$(grep . <<<"$native_firsts" | spread)"
read -r windows_first windows_first_low windows_first_high <<<"$(grep . <<<"$windows_firsts" | spread)"
echo "native:  $native ms (of $starts starts: $native_low to $native_high)," \
  "the first registration $native_first ms ($native_first_low to $native_first_high)"
echo "windows: $windows ms (of $starts starts: $windows_low to $windows_high)," \
  "the first registration $windows_first ms ($windows_first_low to $windows_first_high)"
awk -v n="$native" -v w="$windows" 'BEGIN { printf "windows / native: %.2fx\n", w / n }'
# The median of field (2 store, 3 scan, 4 registration) of the build's stage lines.
stage_median() {
  awk -v build="$1" -v field="$2" '$1 == build { print $field }' <<<"$stages" | spread | cut -d' ' -f1
}
for stage in "2 binding the store and reading the selection" "3 scanning the themes" \
  "4 one registration after the scan"; do
  field=${stage%% *}
  awk -v what="${stage#* }" -v n="$(stage_median native "$field")" \
    -v w="$(stage_median windows "$field")" \
    'BEGIN { printf "  %s: native %.3f ms, windows %.3f ms, %.2fx\n", what, n, w, w / n }'
done
read -r native_floor native_floor_low native_floor_high <<<"$(grep . <<<"$native_floors" | spread)"
read -r windows_floor windows_floor_low windows_floor_high <<<"$(grep . <<<"$windows_floors" | spread)"
echo "floor (the OS's calls alone): native $native_floor ms ($native_floor_low to" \
  "$native_floor_high), windows $windows_floor ms ($windows_floor_low to $windows_floor_high)"
awk -v nf="$native_floor" -v wf="$windows_floor" -v n="$native" -v w="$windows" 'BEGIN {
  printf "  windows floor / native start: %.2fx (no Windows start can do better)\n", wf / n
  printf "  start / floor: native %.2fx, windows %.2fx\n", n / nf, w / wf
}'
