#!/usr/bin/env bash
# Copies a native test program into a folder whose name is not UTF-8 and runs it there, so that
# the host's own folder, and the skins folder beside it, are so named.
# Usage: run_from_non_utf8_folder.sh PROGRAM WORK_FOLDER ARGS...
set -euo pipefail
program=$1 work=$2
shift 2
folder="$work/$(printf 'caf\xe9')"
rm -rf "$work"
mkdir -p "$folder"
cp "$program" "$folder/"
trap 'rm -rf "$work"' EXIT
"$folder/$(basename "$program")" "$@"
