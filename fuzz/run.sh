#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for the given number of seconds each, from
# its committed seeds, fuzz/corpus/<target>.tar.gz, unpacked to build/fuzz/seeds/<target>. New
# inputs go to build/fuzz/corpus/<target>, crashes to build/fuzz/artifacts/. Fails when any target
# finds a crash, a leak, or an input that runs out of the time or memory fuzz/whole_file.options
# allows.
# Usage: fuzz/run.sh SECONDS-PER-TARGET [libFuzzer options...]
# To keep new seeds, merge a folder of them into the target's archive, then commit the archive:
#   bash fuzz/pack-seeds.sh <target> FOLDER...
# Inputs that reach no new code need not be kept: libFuzzer's -merge=1 into a copy of
# build/fuzz/seeds/<target> picks those that do.
set -euo pipefail

seconds=${1:?usage: fuzz/run.sh SECONDS-PER-TARGET [libFuzzer options...]}
shift
cd "$(dirname "$0")/.."
# The skin-load target goes through files; a memory-backed temp folder makes that several times faster.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mapfile -t targets < <(grep -v '^#' fuzz/targets.txt)
mapfile -t whole_file < <(grep -v '^#' fuzz/whole_file.options)
# ASan holds up to 256 MB of freed memory by default, which those memory limits would count
# against the code under test.
whole_file_asan="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
status=0
for line in "${targets[@]}"; do
  read -r target input _ <<<"$line"
  options=()
  asan=${ASAN_OPTIONS:-}
  case $input in
    skin) options=("${whole_file[@]}" -dict=fuzz/skin.dict) asan=$whole_file_asan ;;
    file) options=("${whole_file[@]}") asan=$whole_file_asan ;;
  esac
  work=build/fuzz/corpus/$target
  seeds=build/fuzz/seeds/$target
  mkdir -p "$work" build/fuzz/artifacts
  # Unpacked aside, then moved, so that an interrupted unpack is never taken for a whole one.
  if [[ ! -d $seeds || fuzz/corpus/$target.tar.gz -nt $seeds ]]; then
    rm -rf "$seeds" "$seeds.new"
    mkdir -p "$seeds.new"
    tar -xzf "fuzz/corpus/$target.tar.gz" -C "$seeds.new"
    mv "$seeds.new" "$seeds"
  fi
  echo "== $target: ${seconds}s"
  if ! ASAN_OPTIONS=$asan build/fuzz/bin/$target -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix=build/fuzz/artifacts/$target- "${options[@]}" "$@" "$work" "$seeds" \
       2> build/fuzz/$target.log; then
    status=1
    tail -n 60 build/fuzz/$target.log
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' build/fuzz/$target.log || true
done
exit $status
