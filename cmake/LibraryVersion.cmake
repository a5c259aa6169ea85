# veneerkit_stamp_version(target DESCRIPTION text)
# Gives a binary the project version. On Windows a version resource that Explorer and installers
# read, and for a program also a manifest (run as the user who starts it, Windows 8 and later
# supported); elsewhere a shared library gets a SONAME with the major version, so that hosts bind
# to one ABI.
function(veneerkit_stamp_version target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(WIN32)
    set(VERSION_FILE_NAME $<TARGET_FILE_NAME:${target}>)
    set(VERSION_DESCRIPTION "${ARG_DESCRIPTION}")
    if(type STREQUAL "EXECUTABLE")
      set(VERSION_FILE_TYPE VFT_APP)
      get_target_property(VERSION_PROGRAM_NAME ${target} OUTPUT_NAME)
      set(VERSION_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
      configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${VERSION_MANIFEST} @ONLY)
      # RT_MANIFEST (24), as resource 1: the one Windows reads when it starts a program.
      set(VERSION_MANIFEST_RESOURCE "1 24 \"${VERSION_MANIFEST}\"")
    else()
      set(VERSION_FILE_TYPE VFT_DLL)
      set(VERSION_MANIFEST_RESOURCE "")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in @ONLY)
    # The file name is known only once the target is generated.
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc
         INPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  elseif(type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                          SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
endfunction()
