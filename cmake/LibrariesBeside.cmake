# veneerkit_put_libraries_beside(program LIBRARIES targets...)
# On Windows a program finds its DLLs in its own folder, as a host keeps them: they are copied
# there by a target of their own, run at every build, so that a DLL rebuilt without the program
# still reaches it. Elsewhere the run path finds the built libraries where they are.
function(veneerkit_put_libraries_beside program)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  set(files "")
  foreach(library IN LISTS ARG_LIBRARIES)
    list(APPEND files $<TARGET_FILE:${library}>)
  endforeach()
  add_custom_target(${program}_libraries
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${program}>
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} $<TARGET_FILE_DIR:${program}>
    DEPENDS ${ARG_LIBRARIES})
  add_dependencies(${program} ${program}_libraries)
endfunction()
