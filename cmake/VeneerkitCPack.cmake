# The Windows build's installed tree as a .zip (`cpack --preset windows`). The native build makes
# Debian packages instead (cmake/DebianPackages.cmake).
set(CPACK_PACKAGE_NAME Veneerkit)
set(CPACK_PACKAGE_VENDOR "The Veneerkit developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Skin (visual theme) service for desktop applications")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Hosts get the binaries without the debugging sections of the RelWithDebInfo build; the DLLs'
# are installed beside each as its .debug file (cmake/DebugFile.cmake).
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
include(CPack)
