#!/usr/bin/env bash
# How long a save takes to reach the page `veneerkit watch` serves, open in headless Chromium:
# from the write of a skin file (in place and by rename, in turn) to the second frame drawn after
# the page holds the new value; the median against the goal of half a second. Builds the tool in
# build/native first; needs chromium and Debian's python3-websocket.
# Usage: bash bench/run-watch-bench.sh [SAVES]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh
build_bench native veneerkit_tool
work=$(mktemp -d)
trap 'rm -rf "$bench_store" "$work"' EXIT
/usr/bin/python3 tests/tool/watch_browser.py --tool build/native/tools/veneerkit/veneerkit \
  --chromium "$(command -v chromium)" --examples examples/skins --work "$work/run" \
  --saves "${1:-20}" | tee "$work/times.txt"
sed -n 's/^save-to-page: median \([0-9]*\) ms.*/\1/p' "$work/times.txt" |
  awk '{ printf "median / goal of 500 ms: %.2f\n", $1 / 500 }'
