# What `cmake --install` gives a host: the header, the library with the store library beside it,
# a CMake package (find_package(Veneerkit) -> Veneerkit::veneerkit), a pkg-config file, the
# command-line tool and the example themes; on Windows also Visual Studio import libraries, the
# debugging information beside each DLL, the licence and the documentation.
# The install components are the Debian packages' parts: "runtime" (the two shared libraries),
# "development" (what a host is built with) and "tools" (the tool and the example themes).
include(CMakePackageConfigHelpers)

install(TARGETS veneerkit EXPORT VeneerkitTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# The store is bound at run time from beside Veneerkit, by its SONAME: hosts never link it.
install(TARGETS orvexa
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_SKIP
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES include/veneerkit/veneerkit.h include/veneerkit/veneerkit.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/veneerkit COMPONENT development)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/MsvcImportLibrary.cmake)
  veneerkit_add_msvc_import_library(veneerkit)
  veneerkit_add_msvc_import_library(orvexa BY_ORDINAL)
  veneerkit_install_debug_file(veneerkit)
  veneerkit_install_debug_file(orvexa)
  # The Debian packages carry these in their own form (copyright, /usr/share/doc).
  install(FILES LICENSE THIRD-PARTY-NOTICES README.md DESTINATION .)
  install(DIRECTORY docs/ DESTINATION docs FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
endif()

# At the top of the Windows folder, where one tries the tool from; in the shared data folder
# elsewhere.
if(WIN32)
  set(VENEERKIT_EXAMPLES_DIR examples)
else()
  set(VENEERKIT_EXAMPLES_DIR ${CMAKE_INSTALL_DATADIR}/veneerkit/examples)
endif()
# The repository's .gitattributes (keep the themes' bytes as they are) is no part of a theme.
install(DIRECTORY examples/skins DESTINATION ${VENEERKIT_EXAMPLES_DIR} COMPONENT tools
        PATTERN .gitattributes EXCLUDE)

set(VENEERKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Veneerkit)
install(EXPORT VeneerkitTargets NAMESPACE Veneerkit:: DESTINATION ${VENEERKIT_CMAKE_DIR}
        COMPONENT development)
if(WIN32)
  set(VENEERKIT_MSVC_IMPORT_LIBRARY ${CMAKE_INSTALL_LIBDIR}/Veneerkit.lib)
  set(msvc_path_var PATH_VARS VENEERKIT_MSVC_IMPORT_LIBRARY)
else()
  set(PACKAGE_VENEERKIT_MSVC_IMPORT_LIBRARY "")
  set(msvc_path_var "")
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VeneerkitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VeneerkitConfig.cmake INSTALL_DESTINATION ${VENEERKIT_CMAKE_DIR}
  ${msvc_path_var})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VeneerkitConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VeneerkitConfig.cmake ${PROJECT_BINARY_DIR}/VeneerkitConfigVersion.cmake
  DESTINATION ${VENEERKIT_CMAKE_DIR} COMPONENT development)

# Relative to the .pc file, so that the installed tree can be moved.
file(RELATIVE_PATH VENEERKIT_PC_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" VENEERKIT_PC_PREFIX "${VENEERKIT_PC_PREFIX}")
if(WIN32)
  set(VENEERKIT_PC_LIBRARY Veneerkit)
else()
  set(VENEERKIT_PC_LIBRARY veneerkit)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/veneerkit.pc.in ${PROJECT_BINARY_DIR}/veneerkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/veneerkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
