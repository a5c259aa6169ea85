#!/usr/bin/env bash
# Checks that the reference has one entry, a "### Name" heading, for each export of the list, and
# none for a name that is not exported.
# Usage: check_api_reference.sh EXPORT_LIST REFERENCE
set -euo pipefail
list=${1:?usage: check_api_reference.sh EXPORT_LIST REFERENCE}
reference=${2:?usage: check_api_reference.sh EXPORT_LIST REFERENCE}
exported=$(sed -n 's/^VENEERKIT_EXPORT([0-9]*, \([A-Za-z]*\))$/\1/p' "$list" | sort)
documented=$(sed -n 's/^### \([A-Za-z]*\)$/\1/p' "$reference" | sort)
[ -n "$exported" ] || { echo "$list lists no export"; exit 1; }
if [ "$exported" != "$documented" ]; then
  echo "exports without an entry in $reference, and entries of no export:"
  diff <(echo "$exported") <(echo "$documented") || true
  exit 1
fi
echo "$(wc -l <<<"$exported") exports, each with its entry"
