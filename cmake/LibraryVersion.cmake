# veneerkit_stamp_version(target DESCRIPTION text)
# Gives a shared library the project version: on Windows a version resource that Explorer and
# installers read, elsewhere a SONAME with the major version, so that hosts bind to one ABI.
function(veneerkit_stamp_version target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  if(WIN32)
    set(VERSION_FILE_NAME $<TARGET_FILE_NAME:${target}>)
    set(VERSION_DESCRIPTION "${ARG_DESCRIPTION}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in @ONLY)
    # The file name is known only once the target is generated.
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc
         INPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  else()
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                          SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
endfunction()
