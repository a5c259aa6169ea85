#!/usr/bin/env bash
# The native benchmarks, each ending with its ratios: loads and lookups against SimpleIni,
# whole-file reads against inih, loads of hostile shapes at 10x the size against 1x, and the tool's
# theme schema read and inferred at 4x the size against 1x, the editor server's diagnostics and
# completion on a module file at 4x the size against 1x, and a skin file's first load against the
# floor of reading and splitting it, its unchanged reload against its first load and the peak
# bytes of a load per file byte. Builds what it needs in build/native first; arguments go to every
# Google Benchmark program (e.g. --benchmark_filter=LoadSkins). Last, bench/run-install-bench.sh:
# the tool's install of a 3 MB package against unzip of it.
# Usage: bash bench/run-native-bench.sh [BENCHMARK_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
build_bench native lookup_bench ini_read_bench load_bench export_lookup_bench file_answer_bench \
  hostile_load_bench schema_bench editor_server_bench skin_load_bench
ORVEXA_HOME="$bench_store/native" build/native/bin/lookup_bench "$@"
ORVEXA_HOME="$bench_store/native" build/native/bin/ini_read_bench "$@"
run_native_bench load_bench
run_native_bench export_lookup_bench
run_native_bench file_answer_bench
ORVEXA_HOME="$bench_store/native" build/native/bin/hostile_load_bench "$@"
ORVEXA_HOME="$bench_store/native" build/native/bin/schema_bench "$@"
ORVEXA_HOME="$bench_store/native" build/native/bin/editor_server_bench "$@"
run_native_bench skin_load_bench
bash bench/run-install-bench.sh
