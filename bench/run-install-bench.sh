#!/usr/bin/env bash
# veneerkit install of a 3 MB package against unzip of the same archive, each into a fresh folder,
# rounds taken in turn after one untimed; prints the medians, the ranges and the ratio of the
# medians. The package is made by the tool's own pack from a theme whose module skin.ini holds
# 4 500 keys naming 3 distinct images (1 MB of noise each, so the archive stays 3 MB). With
# "windows", the Windows tool is timed under Wine too, in one Wine session: against unzip run
# natively that holds Wine's start of a process, so it is also given less the same program's bare
# start under Wine (veneerkit.exe --version), and against the native tool's install.
# Usage: bash bench/run-install-bench.sh [windows] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/bench-environment.sh

windows=false
if [ "${1:-}" = windows ]; then
  windows=true
  shift
fi
rounds=${1:-9}

build_bench native veneerkit_tool
native_tool=build/native/tools/veneerkit/veneerkit
if $windows; then
  build_bench windows veneerkit_tool
  windows_tool=build/windows/tools/veneerkit/veneerkit.exe
  export WINEPREFIX=$PWD/build/windows/wineprefix WINEDEBUG=-all
  [ -d "$WINEPREFIX" ] || "$wine_run" wineboot.exe --init
  # One Wine session for every round, as a user's desktop has: no round pays the server's start.
  # It ends by itself a few seconds after the last program; one still running from a program
  # just before refuses to start another (exit status 2) and serves as well.
  wineserver -p5 || [ $? -eq 2 ]
fi
export ORVEXA_HOME=$bench_store/store
mkdir -p "$ORVEXA_HOME"

# The theme: common/skin.ini with its Description, main/skin.ini of 450 sections of 10 keys, each
# naming one of three images.
theme_folder=$bench_store/authoring/bench-theme
mkdir -p "$theme_folder/common" "$theme_folder/main/images"
python3 - "$theme_folder" <<'EOF'
import random, struct, sys, zlib

folder = sys.argv[1]
with open(f"{folder}/common/skin.ini", "w", newline="") as common:
    common.write("[Skin]\r\nDescription=Install Bench\r\nVersion=1.0\r\n")

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

# RGB noise, which deflate cannot shrink: 592 x 592 pixels, about 1 MB a file.
side = 592
noise = random.Random(1)
for name in ("button", "panel", "title"):
    rows = b"".join(b"\0" + noise.randbytes(side * 3) for _ in range(side))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))
    with open(f"{folder}/main/images/{name}.png", "wb") as image:
        image.write(png)

images = ("button", "panel", "title")
lines = []
for section in range(450):
    lines.append(f"[Control{section:03}]")
    for key in range(10):
        lines.append(f"Image{key}=images/{images[(section * 10 + key) % 3]}.png")
    lines.append("")
with open(f"{folder}/main/skin.ini", "w", newline="") as module:
    module.write("\r\n".join(lines))
EOF
package=$bench_store/bench-theme.vktheme
"$native_tool" --skins "$bench_store/authoring" pack bench-theme -o "$package" >/dev/null
echo "package: $(stat -c %s "$package") bytes, main/skin.ini with 4500 keys naming 3 files"

# time_into NAME COMMAND...: runs COMMAND with {} replaced by a fresh folder, made and removed
# untimed; appends the milliseconds to the list NAME.
declare -A times
time_into() {
  local name=$1
  shift
  local folder=$bench_store/round
  rm -rf "$folder"
  mkdir -p "$folder"
  local command=("${@//\{\}/$folder}")
  local start=$EPOCHREALTIME
  "${command[@]}" >/dev/null
  local end=$EPOCHREALTIME
  times[$name]+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }') "
  rm -rf "$folder"
}

windows_package="Z:$package"
commands=(
  "install:$native_tool --skins {} install $package"
  "unzip:unzip -q $package -d {}"
)
if $windows; then
  commands+=(
    "wine_install:$wine_run $windows_tool --skins Z:{} install $windows_package"
    "wine_start:$wine_run $windows_tool --version"
  )
fi
# One round untimed first, which brings the programs and the archive into memory.
for ((round = -1; round < rounds; ++round)); do
  for command in "${commands[@]}"; do
    # shellcheck disable=SC2086 # the paths hold no spaces: mktemp's and the build folder's
    time_into "${command%%:*}" ${command#*:}
  done
  [ "$round" -ge 0 ] || times=()
done

# rounds_of NAME: the list NAME, one value a line.
rounds_of() {
  tr ' ' '\n' <<<"${times[$1]}" | grep .
}

# spread NAME: "median least most" of the list NAME.
spread() {
  rounds_of "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}

# difference NAME MINUEND SUBTRAHEND: the list NAME, round by round.
difference() {
  times[$1]=$(paste -d' ' <(rounds_of "$2") <(rounds_of "$3") | awk '{ printf "%.3f ", $1 - $2 }')
}

# row LABEL MEASURED PEER: the medians and ranges of the two lists and the ratio of the medians.
row() {
  local m_median m_least m_most p_median p_least p_most
  read -r m_median m_least m_most < <(spread "$2")
  read -r p_median p_least p_most < <(spread "$3")
  printf '%-46s %7.1f ms (%.1f-%.1f) %7.1f ms (%.1f-%.1f) %6.2fx\n' "$1" "$m_median" \
    "$m_least" "$m_most" "$p_median" "$p_least" "$p_most" \
    "$(awk -v m="$m_median" -v p="$p_median" 'BEGIN { print m / p }')"
}

echo "measure (median of $rounds rounds, range)            measured                  peer    ratio"
row "install / unzip" install unzip
if $windows; then
  difference wine_work wine_install wine_start
  row "install under Wine / unzip" wine_install unzip
  row "install under Wine less its bare start / unzip" wine_work unzip
  row "install under Wine / native install" wine_install install
fi
