# The installed tree as a package: a .deb for Debian hosts, a .zip for Windows hosts
# (`cpack --preset native`, `cpack --preset windows`).
set(CPACK_PACKAGE_NAME Veneerkit)
set(CPACK_PACKAGE_VENDOR "Veneerkit developers")
set(CPACK_PACKAGE_CONTACT "Veneerkit developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skin (visual theme) service for desktop applications")
# Hosts get the libraries without the debugging sections of the RelWithDebInfo build.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A shlibs file, so that packages built against libveneerkit.so.1 depend on this one.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
endif()
include(CPack)
