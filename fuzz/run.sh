#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for the given number of seconds each, from
# its committed seeds. New inputs go to build/fuzz/corpus/<target>, crashes to
# build/fuzz/artifacts/. Fails when any target finds a crash.
# Usage: fuzz/run.sh SECONDS-PER-TARGET [libFuzzer options...]
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS-PER-TARGET [libFuzzer options...]}
shift
cd "$(dirname "$0")/.."
# The skin-load target goes through files; a memory-backed temp folder makes that several times faster.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=(profile_fuzzer ini_reader_fuzzer color_text_fuzzer skin_load_fuzzer theme_check_fuzzer store_file_fuzzer)
status=0
for target in "${targets[@]}"; do
  work=build/fuzz/corpus/$target
  mkdir -p "$work" build/fuzz/artifacts
  echo "== $target: ${seconds}s"
  if ! build/fuzz/bin/$target -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix=build/fuzz/artifacts/$target- "$@" "$work" fuzz/corpus/$target \
       2> build/fuzz/$target.log; then
    status=1
    tail -n 60 build/fuzz/$target.log
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' build/fuzz/$target.log || true
done
exit $status
