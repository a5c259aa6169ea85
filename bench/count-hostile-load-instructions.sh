#!/usr/bin/env bash
# Instructions that one module load executes on each hostile shape at 1 and 10 MB, counted by
# callgrind inside LoadModuleSkin only, and their ratio: unlike the times of
# hostile_load_bench, the counts do not depend on what else the machine is doing or on which
# cache the file fits in, so a ratio near 10 shows the work growing with the file and no faster.
# Usage: bash bench/count-hostile-load-instructions.sh [SHAPE...]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/prerequisites.sh
require_commands valgrind:valgrind callgrind_annotate:valgrind
source bench/bench-environment.sh
build_bench native hostile_load_bench
shapes=("$@")
[ ${#shapes[@]} -gt 0 ] ||
  shapes=(RepeatedHeaders GiantValue TinySections TinyKeys LongLines RepeatedKey DotChains IgnoredLines)

# count SHAPE SIZE: instructions of one load
count() {
  local out="$bench_store/callgrind.$1.$2"
  ORVEXA_HOME="$bench_store/native" valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='veneerkit::LoadModuleSkin*' build/native/bin/hostile_load_bench \
    --benchmark_filter="^Load/$1/$2\$" --benchmark_min_time=0.01 >"$out.log" 2>&1
  # One iteration under callgrind's slowness; divided all the same, should there be more.
  local iterations
  iterations=$(sed 's/\x1b\[[0-9;]*m//g' "$out.log" | awk -v name="Load/$1/$2" '$1 == name { print $(NF-1) }')
  callgrind_annotate "$out" | awk -v n="$iterations" '/PROGRAM TOTALS/ && !done { gsub(",", "", $1); printf "%d\n", $1 / n; done = 1 }'
}

printf '%-16s %15s %15s %7s\n' shape "1 MB" "10 MB" ratio
for shape in "${shapes[@]}"; do
  small=$(count "$shape" 1MB)
  large=$(count "$shape" 10MB)
  printf '%-16s %15d %15d %6.2fx\n' "$shape" "$small" "$large" "$(echo "$large / $small" | bc -l)"
done
