# The Debian packages of this build, made after it by
#   cmake --build --preset native --target debian-packages
# into debian-packages/ of the build folder (tools/make-debian-packages.sh, metadata in debian/).

# debian/changelog names the package version: its upstream part must be the project's.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^veneerkit \\(([^)]+)-[^)-]+\\)")
  message(FATAL_ERROR "debian/changelog does not begin with \"veneerkit (VERSION-REVISION)\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog is at version ${CMAKE_MATCH_1}, the project at "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()

add_custom_target(debian-packages
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/make-debian-packages.sh ${PROJECT_BINARY_DIR}
          ${PROJECT_BINARY_DIR}/debian-packages
  COMMENT "Making the Debian packages in ${PROJECT_BINARY_DIR}/debian-packages"
  USES_TERMINAL VERBATIM)
