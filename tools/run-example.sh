#!/usr/bin/env bash
# On a fresh Debian 12 machine, as root: installs what the build needs, builds the tool with the
# native preset, and runs it on the example themes.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/prerequisites.sh

packages=(cmake ninja-build g++ libcli11-dev nlohmann-json3-dev libstb-dev zlib1g-dev python3
  unicode-data)
install_missing_packages "${packages[@]}"
require_commands cmake:cmake ninja:ninja-build cc:gcc c++:g++ python3:python3
# The tool's Unicode tables are generated from these.
require_files /usr/share/unicode/UnicodeData.txt:unicode-data \
  /usr/share/unicode/CompositionExclusions.txt:unicode-data \
  /usr/share/unicode/CaseFolding.txt:unicode-data \
  /usr/share/unicode/DerivedCoreProperties.txt:unicode-data

# The native preset in a folder of its own, without the tests and benchmarks and what they need.
build=build/example
cmake --preset native -B "$build" -DVENEERKIT_BUILD_TESTS=OFF -DVENEERKIT_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target veneerkit_tool

tool=$build/tools/veneerkit/veneerkit
# A store of its own, so that trying the example leaves the user's selection alone.
export ORVEXA_HOME=${ORVEXA_HOME:-$PWD/$build/example-store}
mkdir -p "$ORVEXA_HOME"
"$tool" --skins examples/skins themes
"$tool" --skins examples/skins dump main
