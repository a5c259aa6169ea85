#!/usr/bin/env bash
# The Windows build under Wine: InitializeSkins against SimpleIni (10 KB, 100 KB, 1 MB module
# skin files of three shapes), then GetSkinsOption against GetPrivateProfileStringW, GetSkinsFile
# against GetFileAttributesW, and a skin file's first load against the floor of reading it with
# ReadFile and splitting it, its unchanged reload against its first load and the peak bytes of a
# load per file byte. Last, bench/run-install-bench.sh windows: the Windows tool's install of a
# 3 MB package under Wine, against unzip and the native tool (which it builds in build/native).
# Builds what it needs in build/windows first.
# Usage: bash bench/run-windows-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
build_bench windows load_bench export_lookup_bench windows_lookup_bench file_answer_bench \
  skin_load_bench
run_windows_bench load_bench
run_windows_bench export_lookup_bench
run_windows_bench windows_lookup_bench
run_windows_bench file_answer_bench
run_windows_bench skin_load_bench
bash bench/run-install-bench.sh windows
