# A host toolchain that compiles and links as Visual Studio's does, without Visual Studio: clang
# for the x86_64-pc-windows-msvc target, linked by lld-link. mingw-w64's headers and its import
# library of the Universal C Runtime stand in for the Windows SDK's; main is the entry point.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(mingw_root /usr/x86_64-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-isystem ${mingw_root}/include -D__USE_MINGW_ANSI_STDIO=0")
# The libraries the objects ask for are the Visual Studio runtime's, which are not here.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld-link -nostdlib -Wl,/nodefaultlib,/entry:main,/subsystem:console")
set(CMAKE_C_STANDARD_LIBRARIES "${mingw_root}/lib/libucrt.a ${mingw_root}/lib/libkernel32.a")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../cmake/wine-fixed-layout.sh)
