#!/usr/bin/env bash
# Checks that the PE headers of Windows binaries name Windows 8 (6.2) as the oldest system they
# run on, in both the OS and the subsystem version: the DLLs call functions that Windows 8 brought.
# Usage: check_minimum_windows.sh OBJDUMP BINARY...
set -euo pipefail
objdump=$1
shift
for binary in "$@"; do
  headers=$("$objdump" -p "$binary")
  for field in MajorOSystemVersion:6 MinorOSystemVersion:2 MajorSubsystemVersion:6 MinorSubsystemVersion:2; do
    value=$(awk -v name="${field%:*}" '$1 == name { print $2 }' <<<"$headers")
    [ "$value" = "${field#*:}" ] ||
      { echo "$binary: ${field%:*} is '$value', not ${field#*:}"; exit 1; }
  done
  echo "$binary: Windows 6.2 or later"
done
