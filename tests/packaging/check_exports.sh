#!/usr/bin/env bash
# Compares a built library's export table with a list of "ordinal name" lines. For a DLL it also
# checks the ordinals and that every imported DLL is one of Windows' own.
# Usage: check_exports.sh LIBRARY EXPECTED_LIST OBJDUMP
set -euo pipefail
library=$1 expected=$2 objdump=$3

want=$(grep -v '^#' "$expected" | sed '/^$/d' | sort -k2)
case "$library" in
*.dll)
  table=$("$objdump" -p "$library")
  # "[Ordinal/Name Pointer] Table" lists "[ordinal - base] name".
  got=$(printf '%s\n' "$table" | awk '
    /Ordinal Base/ { base = $NF }
    /\[Ordinal\/Name Pointer\] Table/ { in_table = 1; next }
    in_table && /^[ \t]*\[ *[0-9]+\] / { gsub(/[\[\]]/, " "); print $1 + base, $2; next }
    in_table { in_table = 0 }' | sort -k2)
  imports=$(printf '%s\n' "$table" | awk '/DLL Name:/ { print $3 }' | tr 'A-Z' 'a-z' | sort -u)
  for dll in $imports; do
    case "$dll" in
    kernel32.dll|msvcrt.dll|shlwapi.dll|advapi32.dll|user32.dll|ntdll.dll|ucrtbase.dll|api-ms-win-*) ;;
    *) echo "$library imports $dll, which is not a Windows system DLL"; exit 1 ;;
    esac
  done
  ;;
*)
  got=$(nm -D --defined-only "$library" | awk '$2 ~ /^[TtDdBbRrWwVv]$/ { sub(/@.*/, "", $3); print $3 }' | sort)
  want=$(printf '%s\n' "$want" | awk '{ print $2 }' | sort)
  ;;
esac

if [ "$got" != "$want" ]; then
  echo "export table of $library differs from $expected:"
  diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") || true
  exit 1
fi
echo "$library exports exactly the listed names"
