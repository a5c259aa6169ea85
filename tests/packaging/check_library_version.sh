#!/usr/bin/env bash
# Checks that a built library or program carries the project version: a DLL or EXE in its version
# resource (an EXE also has a manifest), a shared object in a SONAME with the major version.
# Usage: check_library_version.sh BINARY VERSION WINDRES_OR_OBJDUMP
set -euo pipefail
library=$1 version=$2 tool=$3

fail() { echo "$library: $1"; exit 1; }
case "$library" in
*.dll | *.exe)
  resource=$("$tool" -i "$library" -O rc) || fail "no version resource"
  numbers=$(tr . , <<<"$version")
  for line in "FILEVERSION ${numbers//,/, }, 0" "PRODUCTVERSION ${numbers//,/, }, 0" \
              "VALUE \"FileVersion\", \"$version\"" "VALUE \"ProductVersion\", \"$version\"" \
              "VALUE \"ProductName\", \"Veneerkit\""; do
    grep -qF -- "$line" <<<"$resource" || fail "version resource lacks: $line"
  done
  grep -q 'VALUE "FileDescription", "[^"]' <<<"$resource" || fail "version resource has no description"
  if [[ $library == *.exe ]]; then
    grep -q "^1 24" <<<"$resource" || fail "no manifest (resource 1 of type 24)"
    # The manifest's bytes, as windres lists them, must ask for no elevation and name Windows 8.
    manifest=$(sed -n '/^1 24/,/^END/p' <<<"$resource")
    for text in asInvoker 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38; do
      grep -qF "$text" <<<"$manifest" || fail "the manifest lacks $text"
    done
  fi
  ;;
*)
  soname=$("$tool" -p "$library" | awk '$1 == "SONAME" { print $2 }')
  base=$(basename "$library")
  want=${base%%.so*}.so.${version%%.*}
  [ "$soname" = "$want" ] || fail "SONAME is '$soname', not $want"
  ;;
esac
echo "$library carries version $version"
