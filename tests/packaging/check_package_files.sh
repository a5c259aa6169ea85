#!/usr/bin/env bash
# Checks that an unpacked package holds exactly the listed files and the example themes, the
# same as in the source tree (EXAMPLES_FOLDER "-" for a package without them). Patterns are
# relative to ROOT and may hold shell wildcards.
# Usage: check_package_files.sh ROOT EXAMPLES_FOLDER PATTERN...
set -euo pipefail
root=$1 examples=$2
shift 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

if [ "$examples" != - ]; then
  diff -r -x .gitattributes "$source_dir/examples/skins" "$root/$examples/skins" ||
    { echo "$root/$examples/skins differs from examples/skins"; exit 1; }
fi

patterns=("$@")
found=()
status=0
mapfile -t files < <(cd "$root" && find . \( -type f -o -type l \) -not -path "./$examples/*" |
                     sed 's|^\./||' | sort)
for file in "${files[@]}"; do
  listed=0
  for i in "${!patterns[@]}"; do
    # shellcheck disable=SC2053 # the pattern is a wildcard on purpose
    if [[ $file == ${patterns[i]} ]]; then listed=1; found[i]=1; fi
  done
  [ $listed = 1 ] || { echo "unexpected file in the package: $file"; status=1; }
done
for i in "${!patterns[@]}"; do
  [ -n "${found[i]:-}" ] || { echo "missing from the package: ${patterns[i]}"; status=1; }
done
[ $status = 0 ] && echo "$root holds exactly the package's files"
exit $status
