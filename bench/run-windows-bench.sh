#!/usr/bin/env bash
# The Windows build under Wine: InitializeSkins against SimpleIni (10 KB, 100 KB, 1 MB module
# skin files of three shapes), then GetSkinsOption against GetPrivateProfileStringW. Builds what it needs in
# build/windows first.
# Usage: bash bench/run-windows-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
build_bench windows load_bench export_lookup_bench windows_lookup_bench file_answer_bench
run_windows_bench load_bench
run_windows_bench export_lookup_bench
run_windows_bench windows_lookup_bench
run_windows_bench file_answer_bench
