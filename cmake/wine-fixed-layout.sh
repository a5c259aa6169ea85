#!/bin/sh
# Runs a Windows program under Wine, as CMake's emulator and every test and bench script do.
# Debian's Wine has no preloader to hold the addresses a Windows process needs at fixed places
# (the shared user data page at 0x7ffe0000) before Linux places the loader's own mappings at
# random: about one start in several thousand stops at once with status 1, and under
# WINEDEBUG=-all with no word. Without randomization every start finds the same layout.
exec setarch "$(uname -m)" --addr-no-randomize wine "$@"
