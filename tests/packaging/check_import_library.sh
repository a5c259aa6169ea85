#!/usr/bin/env bash
# Checks that a Visual Studio import library names exactly the DLL's exports of a list of
# "ordinal name" lines, all from the DLL it is named after; with "ordinal", that hosts import
# them by the listed ordinals.
# Usage: check_import_library.sh LIBRARY EXPECTED_LIST name|ordinal
set -euo pipefail
library=$1 expected=$2 binding=$3

dll=$(basename "$library" .lib).dll
# Each import member: "File: <dll>", "Format: COFF-import-file", "Name type: ...", its symbols.
members=$(llvm-readobj-14 "$library" | awk '
  /^File: / { dll = $2; member = 0 }
  /^Format: COFF-import-file/ { member = 1 }
  member && /^Name type: / { type = $3 }
  member && /^Symbol: / && $2 !~ /^__imp_/ { print dll, type, $2 }')
[ -n "$members" ] || { echo "$library holds no imports"; exit 1; }
wrong=$(awk -v dll="$dll" -v type="$binding" '$1 != dll || $2 != type' <<<"$members")
if [ -n "$wrong" ]; then
  echo "$library: imports not by $binding from $dll:"
  echo "$wrong"
  exit 1
fi

want=$(grep -v '^#' "$expected" | sed '/^$/d')
if [ "$binding" = ordinal ]; then
  # No LLVM tool prints the ordinal, so it is read from the short import headers: signature
  # 0000 FFFF, machine 8664 (x64) at byte 6, the ordinal at byte 16, the symbol name from byte 20.
  got=$(od -An -v -tu1 "$library" | awk '
    { for (i = 1; i <= NF; ++i) byte[count++] = $i }
    END {
      for (i = 0; i + 20 < count; ++i) {
        if (byte[i] != 0 || byte[i + 1] != 0 || byte[i + 2] != 255 || byte[i + 3] != 255 ||
            byte[i + 6] != 100 || byte[i + 7] != 134) continue
        name = ""
        for (j = i + 20; j < count && byte[j] != 0; ++j) name = name sprintf("%c", byte[j])
        print byte[i + 16] + 256 * byte[i + 17], name
      }
    }' | sort -k2)
  want=$(sort -k2 <<<"$want")
else
  got=$(awk '{ print $3 }' <<<"$members" | sort)
  want=$(awk '{ print $2 }' <<<"$want" | sort)
fi
if [ "$got" != "$want" ]; then
  echo "$library differs from $expected:"
  diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") || true
  exit 1
fi
echo "$library imports exactly the listed exports by $binding"
