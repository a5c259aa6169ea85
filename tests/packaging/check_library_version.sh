#!/usr/bin/env bash
# Checks that a built library carries the project version: a DLL in its version resource, a
# shared object in a SONAME with the major version.
# Usage: check_library_version.sh LIBRARY VERSION WINDRES_OR_OBJDUMP
set -euo pipefail
library=$1 version=$2 tool=$3

fail() { echo "$library: $1"; exit 1; }
case "$library" in
*.dll)
  resource=$("$tool" -i "$library" -O rc) || fail "no version resource"
  numbers=$(tr . , <<<"$version")
  for line in "FILEVERSION ${numbers//,/, }, 0" "PRODUCTVERSION ${numbers//,/, }, 0" \
              "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
              "VALUE \"ProductName\", \"Veneerkit\""; do
    grep -qF -- "$line" <<<"$resource" || fail "version resource lacks: $line"
  done
  grep -q 'VALUE "FileDescription", "[^"]' <<<"$resource" || fail "version resource has no description"
  ;;
*)
  soname=$("$tool" -p "$library" | awk '$1 == "SONAME" { print $2 }')
  base=$(basename "$library")
  want=${base%%.so*}.so.${version%%.*}
  [ "$soname" = "$want" ] || fail "SONAME is '$soname', not $want"
  ;;
esac
echo "$library carries version $version"
