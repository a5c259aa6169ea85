#!/usr/bin/env bash
# Checks that the version macros of the installed header are the package version, as the
# preprocessor reads them.
# Usage: check_header_version.sh HEADER VERSION C_COMPILER
set -euo pipefail
header=$1 version=$2 compiler=$3

macros=$("$compiler" -E -dM -x c "$header")
for part in MAJOR MINOR PATCH; do
  value=$(awk -v name="VENEERKIT_VERSION_$part" '$1 == "#define" && $2 == name { print $3 }' <<<"$macros")
  declare "$part=$value"
done
[ "$MAJOR.$MINOR.$PATCH" = "$version" ] ||
  { echo "$header: VENEERKIT_VERSION_* say '$MAJOR.$MINOR.$PATCH', the package version is $version"; exit 1; }
echo "$header carries version $version"
