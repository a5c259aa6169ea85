#!/usr/bin/env bash
# Makes the Debian packages of a native build from its install components, with the metadata of
# debian/ (control, changelog, copyright, symbols, lintian overrides): libveneerkit1 (runtime),
# libveneerkit-dev (development), veneerkit-tools (tools), and a -dbgsym package of the debugging
# information of each one holding binaries, found by build id under /usr/lib/debug/.build-id.
# Usage: tools/make-debian-packages.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
usage="usage: make-debian-packages.sh BUILD_DIR OUTPUT_DIR"
build=$(realpath "${1:?$usage}")
output=$(realpath -m "${2:?$usage}")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
umask 022

# dpkg-shlibdeps and dpkg-gencontrol work in a folder laid out as a source package's.
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/debian" "$output"
cp "$source_dir/debian/control" "$source_dir/debian/changelog" "$work/debian/"
cd "$work"
version=$(dpkg-parsechangelog -S Version)

declare -A components=([libveneerkit1]=runtime [libveneerkit-dev]=development [veneerkit-tools]=tools)
declare -A docs=(
  [libveneerkit1]=""
  [libveneerkit-dev]="README.md docs/*.md"
  [veneerkit-tools]="THIRD-PARTY-NOTICES docs/tool.md docs/theme-schema.md docs/theme-packages.md"
)
packages=(libveneerkit1 libveneerkit-dev veneerkit-tools)
package_roots=()

for package in "${packages[@]}"; do
  root=debian/$package
  DESTDIR=$PWD/$root cmake --install "$build" --prefix /usr --component "${components[$package]}" >/dev/null
  doc=$root/usr/share/doc/$package
  install -d "$doc"
  install -m 644 "$source_dir/debian/copyright" "$doc/copyright"
  gzip -9n <"$source_dir/debian/changelog" >"$doc/changelog.Debian.gz"
  # shellcheck disable=SC2086 # the lists are globs of the source tree
  (cd "$source_dir" && for file in ${docs[$package]}; do install -m 644 "$file" "$work/$doc/"; done)
  if [ -f "$source_dir/debian/$package.lintian-overrides" ]; then
    install -D -m 644 "$source_dir/debian/$package.lintian-overrides" \
      "$root/usr/share/lintian/overrides/$package"
  fi

  # Split each ELF file's debugging information off, as Debian's own packages do: the stripped
  # file names its .debug file by .gnu_debuglink and its build id.
  build_ids=()
  elf_files=()
  while IFS= read -r -d '' file; do
    cmp -s -n 4 "$file" <(printf '\177ELF') || continue
    id=$(readelf -n "$file" | awk '$1 == "Build" && $2 == "ID:" { print $3 }')
    [ -n "$id" ] || { echo "$file has no build id"; exit 1; }
    debug=debian/$package-dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
    install -d "$(dirname "$debug")"
    objcopy --only-keep-debug --compress-debug-sections "$file" "$debug"
    chmod 644 "$debug"
    if [[ $file == *.so* ]]; then
      strip --remove-section=.comment --remove-section=.note --strip-unneeded "$file"
    else
      strip --remove-section=.comment --remove-section=.note "$file"
    fi
    objcopy --add-gnu-debuglink="$debug" "$file"
    build_ids+=("$id")
    elf_files+=("$file")
  done < <(find "$root" -type f -print0 | sort -z)

  install -d "$root/DEBIAN"
  if [ "$package" = libveneerkit1 ]; then
    # Packages built against either library depend on this version or a later one.
    for library in libveneerkit liborvexa; do
      echo "$library 1 $package (>= ${version%-*})"
    done >"$root/DEBIAN/shlibs"
    echo "activate-noawait ldconfig" >"$root/DEBIAN/triggers"
    # Each exported symbol with the version that brought it, held to debian/: a symbol lost or
    # added stops the packaging here (-c4), before a host is built against it.
    cp "$source_dir/debian/$package.symbols" debian/
    dpkg-gensymbols -p"$package" -P"$root" -v"${version%-*}" -c4 -O"$root/DEBIAN/symbols" >/dev/null
  fi
  : >"debian/$package.substvars"
  if [ ${#elf_files[@]} -gt 0 ]; then
    dpkg-shlibdeps -T"debian/$package.substvars" "${elf_files[@]}"
  fi
  dpkg-gencontrol -p"$package" -P"$root" -T"debian/$package.substvars"

  if [ ${#build_ids[@]} -gt 0 ]; then
    dbgsym=debian/$package-dbgsym
    install -d "$dbgsym/DEBIAN" "$dbgsym/usr/share/doc"
    ln -s "$package" "$dbgsym/usr/share/doc/$package-dbgsym"
    multi_arch=$(sed -n 's/^Multi-Arch: //p' "$root/DEBIAN/control")
    fields=(-DPackage="$package-dbgsym" -DSection=debug -DPriority=optional
            -DDepends="$package (= $version)" -DAuto-Built-Package=debug-symbols
            -DBuild-Ids="${build_ids[*]}" -DDescription="debug symbols for $package" -UMulti-Arch)
    [ -n "$multi_arch" ] && fields+=(-DMulti-Arch="$multi_arch")
    dpkg-gencontrol -p"$package" -P"$dbgsym" -T"debian/$package.substvars" "${fields[@]}"
    package_roots+=("$dbgsym")
  fi
  package_roots+=("$root")
done

for root in "${package_roots[@]}"; do
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 -r md5sum) \
    >"$root/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$output" >/dev/null
done
ls "$output"/*.deb
