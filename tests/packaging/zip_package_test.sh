#!/usr/bin/env bash
# Unpacks the Windows .zip into a temporary folder, checks its files, import libraries, PE headers
# and debug files, runs the tool and the viewer there under Wine on the example themes, and builds
# and runs examples/host against it (with MinGW, and as Visual Studio builds).
# The import libraries are held to the export lists of the build folder that CPack made the .zip
# in.
# Usage: tests/packaging/zip_package_test.sh PACKAGE.zip
set -euo pipefail
zip=$(realpath "${1:?usage: zip_package_test.sh PACKAGE.zip}")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
exports=$(dirname "$zip")/exports
for library in veneerkit orvexa; do
  [ -f "$exports/${library}_exports.txt" ] ||
    { echo "no $exports/${library}_exports.txt: give the .zip in the build folder that made it"; exit 1; }
done
source "$source_dir/tests/support/work_folder.sh"
make_work_folder

(cd "$work" && cmake -E tar xf "$zip")
root=$work/$(basename "$zip" .zip)
bash "$source_dir/tests/packaging/check_package_files.sh" "$root" examples \
  bin/Veneerkit.dll bin/Orvexa.dll bin/veneerkit.exe bin/veneerkit-viewer.exe \
  bin/Veneerkit.dll.debug bin/Orvexa.dll.debug \
  LICENSE THIRD-PARTY-NOTICES README.md "docs/*.md" "docs/*.png" \
  include/veneerkit/veneerkit.h include/veneerkit/veneerkit.hpp \
  lib/libVeneerkit.dll.a lib/libOrvexa.dll.a lib/Veneerkit.lib lib/Orvexa.lib \
  lib/cmake/Veneerkit/VeneerkitConfig.cmake lib/cmake/Veneerkit/VeneerkitConfigVersion.cmake \
  lib/cmake/Veneerkit/VeneerkitTargets.cmake "lib/cmake/Veneerkit/VeneerkitTargets-*.cmake" \
  lib/pkgconfig/veneerkit.pc
bash "$source_dir/tests/packaging/check_import_library.sh" "$root/lib/Veneerkit.lib" \
  "$exports/veneerkit_exports.txt" name
bash "$source_dir/tests/packaging/check_import_library.sh" "$root/lib/Orvexa.lib" \
  "$exports/orvexa_exports.txt" ordinal

binaries=("$root/bin/Veneerkit.dll" "$root/bin/Orvexa.dll" "$root/bin/veneerkit.exe" "$root/bin/veneerkit-viewer.exe")
bash "$source_dir/tests/packaging/check_minimum_windows.sh" x86_64-w64-mingw32-objdump "${binaries[@]}"
# Each DLL is stripped and names the debug file beside it, which holds its symbols.
for binary in "$root/bin/Veneerkit.dll" "$root/bin/Orvexa.dll"; do
  sections=$(x86_64-w64-mingw32-objdump -h "$binary")
  ! grep -q ' \.debug_info ' <<<"$sections" || { echo "$binary is not stripped"; exit 1; }
  x86_64-w64-mingw32-objcopy --dump-section .gnu_debuglink="$work/debuglink" "$binary" "$work/copy" ||
    { echo "$binary has no .gnu_debuglink"; exit 1; }
  # The file name, NUL-padded, then a CRC.
  link=$(head -c "$(($(basename "$binary.debug" | wc -c) - 1))" "$work/debuglink")
  [ "$link" = "$(basename "$binary").debug" ] || { echo "$binary: .gnu_debuglink names '$link'"; exit 1; }
  x86_64-w64-mingw32-objdump -h "$binary.debug" | grep -q ' \.debug_info ' ||
    { echo "$binary.debug holds no debugging information"; exit 1; }
done
version=$(basename "$zip" .zip | sed 's/^Veneerkit-//; s/-win64$//')
for binary in "$root/bin/veneerkit.exe" "$root/bin/veneerkit-viewer.exe"; do
  bash "$source_dir/tests/packaging/check_library_version.sh" "$binary" "$version" x86_64-w64-mingw32-windres
done

use_private_wine_prefix
mkdir -p "$work/store"
export ORVEXA_HOME="Z:$work/store"
themes=$(cd "$root" && "$wine_run" bin/veneerkit.exe --skins 'examples\skins' themes | tr -d '\r')
echo "$themes"
for theme in Default Graphite Ocean; do
  grep -q "^[* ] $theme	.*examples.skins.${theme,,}$" <<<"$themes" ||
    { echo "the unpacked tool does not list $theme"; exit 1; }
done

# The viewer needs a screen to draw on (viewer_screen_test), not to list the themes it refuses.
refusal=$(cd "$root" && "$wine_run" bin/veneerkit-viewer.exe --skins 'examples\skins' --theme Nosuch 2>&1 | tr -d '\r') || true
grep -qF "is named Nosuch (installed: Default, Graphite, Ocean)" <<<"$refusal" ||
  { echo "the unpacked viewer does not list the example themes: $refusal"; exit 1; }

bash "$source_dir/tests/packaging/host_package_test.sh" windows --installed "$root"
echo "zip package test passed"
