#!/usr/bin/env bash
# Installs what the builds need (Debian 12, as root), then builds and tests every preset:
# windows first, so that the native differential test can run the Windows reader under Wine;
# then makes and tests the packages of the native and windows builds.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/prerequisites.sh

packages=(
  g++ cmake ninja-build pkg-config git
  googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine
  llvm-14 lld-14 dpkg-dev file lintian devscripts
  clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
  libinih-dev libsimpleini-dev libcli11-dev nlohmann-json3-dev libstb-dev
  zlib1g-dev libz-mingw-w64-dev zip unzip libarchive-tools python3 unicode-data bzip2
  chromium python3-websocket xvfb xdotool imagemagick x11-utils
  neovim nodejs
)
install_missing_packages "${packages[@]}"
# Debian's npm, unless a node from elsewhere brought its own.
command -v npm >/dev/null || install_missing_packages npm
require_commands cmake:cmake ctest:cmake cpack:cmake ninja:ninja-build cc:gcc c++:g++ \
  objdump:binutils nm:binutils readelf:binutils \
  x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix \
  x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
  x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64 x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 \
  wine:wine wineserver:wine setarch:util-linux clang-14:clang-14 clang++-14:clang-14 \
  llvm-dlltool-14:llvm-14 llvm-readobj-14:llvm-14 lld-link-14:lld-14 pkg-config:pkg-config \
  dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev dpkg-gencontrol:dpkg-dev file:file chromium:chromium \
  objcopy:binutils strip:binutils lintian:lintian hardening-check:devscripts \
  clang-format-14:clang-format-14 clang-tidy-14:clang-tidy-14 run-clang-tidy-14:clang-tidy-14 \
  tar:tar gzip:gzip \
  Xvfb:xvfb xdotool:xdotool import:imagemagick convert:imagemagick xprop:x11-utils \
  zip:zip unzip:unzip bsdtar:libarchive-tools python3:python3 bzip2:bzip2 \
  nvim:neovim node:nodejs npm:npm
# The tool's Unicode tables are generated from these, and its NFC tested against the last.
unicode=/usr/share/unicode
require_files $unicode/UnicodeData.txt:unicode-data $unicode/CompositionExclusions.txt:unicode-data \
  $unicode/CaseFolding.txt:unicode-data $unicode/DerivedCoreProperties.txt:unicode-data \
  $unicode/NormalizationTest.txt.bz2:unicode-data

# Each stage says its name, and how many seconds it took once it is done.
stage_name=""
stage_start=0
stage() {
  end_stage
  stage_name=$1
  stage_start=$SECONDS
  echo "=== $stage_name"
}
end_stage() {
  if [ -n "$stage_name" ]; then
    echo "=== $stage_name: $((SECONDS - stage_start)) s"
  fi
}

jobs=$(nproc)
# The sources stay as the checked-in .clang-format has them, and pass the checked-in .clang-tidy,
# run over the native build's compile commands (its configure writes them).
stage format
git ls-files '*.cpp' '*.h' '*.hpp' '*.c' '*.inc' | xargs clang-format-14 --dry-run -Werror
cmake --preset native -DVENEERKIT_WERROR=ON >/dev/null
cmake --build --preset native --target veneerkit_generated_sources >/dev/null
# The tool's GCC-only warning switches mean nothing to clang-tidy. The layering probes are meant
# not to compile.
run-clang-tidy-14 -quiet -j "$jobs" -p build/native -extra-arg=-Wno-unknown-warning-option \
  '^((?!layering_probe).)*$' >build/native/clang-tidy.log 2>&1 ||
  { grep -E -A3 'error:|warning:' build/native/clang-tidy.log; exit 1; }

# lint's SARIF is checked by the SARIF maintainers' own validator, a program npm brings into the
# build folder, once: later runs need no network. Only a machine without npm skips the check; CI
# may not.
stage sarif-validator
sarif_validator=build/sarif-multitool/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool
if [ ! -x "$sarif_validator" ] && command -v npm >/dev/null; then
  npm install --prefix build/sarif-multitool --no-audit --no-fund --loglevel=error \
    @microsoft/sarif-multitool-linux@5.7.0
  # Its own install script, which npm may leave unrun, makes it executable.
  chmod u+x "$sarif_validator"
fi
if [ -x "$sarif_validator" ]; then
  export VENEERKIT_REQUIRE_SARIF_VALIDATOR=1
elif [ -n "${CI:-}" ]; then
  echo "npm is missing, so lint's SARIF cannot be validated: install the Debian package npm" >&2
  exit 1
else
  echo "npm is missing: lint's SARIF is not validated (install the Debian package npm)"
fi

# The native differential test then must find the Windows reader; it may not skip.
export VENEERKIT_REQUIRE_WINDOWS_DUMP=1
# The browser test of the preview pages, likewise.
export VENEERKIT_REQUIRE_BROWSER=1
# And the editor server's clients: neovim, and the npm registry's client libraries under node,
# installed here from the versions tests/tool/editor_clients/package.json pins.
export VENEERKIT_REQUIRE_EDITOR_CLIENTS=1
stage "editor clients"
mkdir -p build/editor-clients
cp tests/tool/editor_clients/package.json build/editor-clients/
npm install --prefix build/editor-clients --no-audit --no-fund --no-save
for preset in windows native sanitize; do
  stage "$preset"
  cmake --preset "$preset" -DVENEERKIT_WERROR=ON
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" --no-tests=error
done
# Still the sanitize stage: the thread stress test under ThreadSanitizer, which cannot share a
# build with AddressSanitizer, so its preset builds only the libraries and that test.
cmake --preset tsan -DVENEERKIT_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan --no-tests=error

# The packages of the two tested builds: the Debian packages held to lintian and hardening-check,
# then installed, and the .zip unpacked, as a host would.
stage packages
rm -rf build/native/debian-packages build/windows/*.zip
cmake --build --preset native --target debian-packages
cpack --preset windows
bash tests/packaging/check_debian_packages.sh build/native/debian-packages
bash tests/packaging/deb_package_test.sh build/native/debian-packages
bash tests/packaging/installed_package_suite_test.sh build/native/debian-packages build/native
bash tests/packaging/zip_package_test.sh build/windows/*.zip

stage fuzz
bash fuzz/run.sh 10
end_stage
echo "all tests passed"
