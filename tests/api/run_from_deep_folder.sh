#!/usr/bin/env bash
# Copies a Windows program, with the DLLs beside it, into a folder whose path is over 300 units
# long and runs it there under Wine with the given arguments.
# Usage: run_from_deep_folder.sh PROGRAM.exe WORK_FOLDER ARGS...
set -euo pipefail
program=$1 work=$2
shift 2
deep=$work
for level in a b c d e f g; do deep="$deep/$(printf "$level%.0s" $(seq 46))"; done
rm -rf "$work"
mkdir -p "$deep"
shopt -s nullglob
cp "$program" "$(dirname "$program")"/*.dll "$deep/"
trap 'rm -rf "$work"' EXIT
"$(dirname "$0")/../../cmake/wine-fixed-layout.sh" "$deep/$(basename "$program")" "$@"
