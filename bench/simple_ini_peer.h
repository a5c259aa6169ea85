// SimpleIni, the plain INI library the benchmarks compare with, in its UTF-16 flavour on each
// build: the Win32 converter (the ANSI code page, as the profile functions read a file without a
// BOM) on Windows, ICU elsewhere. No library of it is built for MinGW, so there the header brings
// its implementation.
#pragma once

#if defined(_WIN32)
#define SI_CONVERT_WIN32
#define SI_IMPLEMENTATION
#else
#define SI_CONVERT_ICU
#endif
#include <SimpleIni.h>
