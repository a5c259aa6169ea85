#!/usr/bin/env bash
# Holds the Debian packages of a native build to what a distribution takes: lintian finds no error
# and no warning (but those the packages override, each with its reason); every ELF binary has
# the hardening hardening-check looks for (stack protector, fortified functions, read-only
# relocations, immediate binding, control-flow protection, PIE) and its debugging information in
# the -dbgsym package, under its build id; and each package holds exactly its files.
# Usage: check_debian_packages.sh FOLDER     (the folder tools/make-debian-packages.sh wrote)
set -euo pipefail
folder=$(realpath "${1:?usage: check_debian_packages.sh FOLDER}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/support/work_folder.sh"
make_work_folder

deb() {
  local found=("$folder/$1"_*.deb)
  if [ ${#found[@]} != 1 ] || [ ! -f "${found[0]}" ]; then
    echo "no single $1 package in $folder" >&2
    exit 1
  fi
  echo "${found[0]}"
}
runtime=$(deb libveneerkit1)
development=$(deb libveneerkit-dev)
tools=$(deb veneerkit-tools)
runtime_symbols=$(deb libveneerkit1-dbgsym)
tools_symbols=$(deb veneerkit-tools-dbgsym)

lintian --allow-root --fail-on error,warning \
  "$runtime" "$development" "$tools" "$runtime_symbols" "$tools_symbols"
echo "lintian: no errors, no warnings"
# Packages built against the libraries take their dependency from the symbols file.
dpkg-deb --info "$runtime" symbols | grep -q '^ InitializeLibrary@VENEERKIT_1 ' ||
  { echo "libveneerkit1 has no symbols file naming the exports"; exit 1; }

for package in "$runtime" "$development" "$tools" "$runtime_symbols" "$tools_symbols"; do
  dpkg-deb -x "$package" "$work/$(dpkg-deb --field "$package" Package)"
done

version=$(dpkg-deb --field "$runtime" Version)
upstream=${version%-*}
major=${upstream%%.*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=lib/$multiarch
doc() { echo "share/doc/$1/copyright share/doc/$1/changelog.Debian.gz"; }
# shellcheck disable=SC2046 # the file lists are words
bash "$source_dir/tests/packaging/check_package_files.sh" "$work/libveneerkit1/usr" - \
  "$lib/libveneerkit.so.$major" "$lib/libveneerkit.so.$upstream" \
  "$lib/liborvexa.so.$major" "$lib/liborvexa.so.$upstream" \
  share/lintian/overrides/libveneerkit1 $(doc libveneerkit1)
# shellcheck disable=SC2046
bash "$source_dir/tests/packaging/check_package_files.sh" "$work/libveneerkit-dev/usr" - \
  include/veneerkit/veneerkit.h include/veneerkit/veneerkit.hpp "$lib/libveneerkit.so" \
  "$lib/cmake/Veneerkit/VeneerkitConfig.cmake" "$lib/cmake/Veneerkit/VeneerkitConfigVersion.cmake" \
  "$lib/cmake/Veneerkit/VeneerkitTargets.cmake" "$lib/cmake/Veneerkit/VeneerkitTargets-*.cmake" \
  "$lib/pkgconfig/veneerkit.pc" share/doc/libveneerkit-dev/README.md "share/doc/libveneerkit-dev/*.md" \
  share/lintian/overrides/libveneerkit-dev $(doc libveneerkit-dev)
# shellcheck disable=SC2046
bash "$source_dir/tests/packaging/check_package_files.sh" "$work/veneerkit-tools/usr" share/veneerkit/examples \
  bin/veneerkit share/man/man1/veneerkit.1.gz share/doc/veneerkit-tools/THIRD-PARTY-NOTICES \
  "share/doc/veneerkit-tools/*.md" share/lintian/overrides/veneerkit-tools $(doc veneerkit-tools)

# Each binary: hardened, stripped, and its debug file found by build id in a -dbgsym package.
# hardening-check looks for the control-flow protection mark in the binary, which the linker sets
# only when every object it links has it; Debian 12's C library start files (crti.o, crtn.o) have
# not, so no binary linked on it carries the mark (/usr/bin/ls neither). That every compilation
# unit was built with -fcf-protection is read from the debug file instead. libveneerkit copies
# only into buffers whose size is known at run time, so no call of it can be fortified, and
# hardening-check's fortify test, which looks for fortified calls, is left out for it alone.
declare -A skipped=([libveneerkit.so.$upstream]=--nofortify)
for binary in "$work/libveneerkit1/usr/$lib/libveneerkit.so.$upstream" \
              "$work/libveneerkit1/usr/$lib/liborvexa.so.$upstream" \
              "$work/veneerkit-tools/usr/bin/veneerkit"; do
  # shellcheck disable=SC2086 # no option or one
  hardening-check --nocfprotection ${skipped[$(basename "$binary")]:-} "$binary"
  ! readelf -S "$binary" | grep -q ' \.debug_info' || { echo "$binary is not stripped"; exit 1; }
  id=$(readelf -n "$binary" | awk '$1 == "Build" && $2 == "ID:" { print $3 }')
  debug=$(find "$work"/*-dbgsym -path "*/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug")
  [ -n "$debug" ] || { echo "$binary: no debug file for build id $id"; exit 1; }
  producers=$(readelf --debug-dump=info "$debug" 2>/dev/null | grep DW_AT_producer) ||
    { echo "$debug holds no debugging information"; exit 1; }
  for flag in -fcf-protection -fstack-protector-strong -O2; do
    unflagged=$(grep -vc -- "$flag" <<<"$producers" || true)
    [ "$unflagged" = 0 ] || { echo "$binary: $unflagged compilation units built without $flag"; exit 1; }
  done
  link=$(readelf --string-dump=.gnu_debuglink "$binary" | awk '/\]/ { print $3; exit }')
  [ "$link" = "${id:2}.debug" ] || { echo "$binary: .gnu_debuglink names '$link'"; exit 1; }
done
echo "Debian packages checked"
