# veneerkit_put_libraries_beside(program [STRIPPED] LIBRARIES targets...)
# On Windows a program finds its DLLs in its own folder, as a host keeps them: they are copied
# there by a target of their own, run at every build, so that a DLL rebuilt without the program
# still reaches it. Elsewhere the run path finds the built libraries where they are. STRIPPED
# copies them without their debugging sections, as they ship: a PE image maps those sections too,
# so a DLL that keeps them takes longer to load than a host's does.
function(veneerkit_put_libraries_beside program)
  cmake_parse_arguments(ARG "STRIPPED" "" "LIBRARIES" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  set(files "")
  foreach(library IN LISTS ARG_LIBRARIES)
    list(APPEND files $<TARGET_FILE:${library}>)
  endforeach()
  set(copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${files} $<TARGET_FILE_DIR:${program}>)
  if(ARG_STRIPPED)
    set(copies "")
    foreach(library IN LISTS ARG_LIBRARIES)
      list(APPEND copies COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:${library}>
           $<TARGET_FILE_DIR:${program}>/$<TARGET_FILE_NAME:${library}>)
    endforeach()
  endif()
  add_custom_target(${program}_libraries
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${program}>
    ${copies}
    DEPENDS ${ARG_LIBRARIES})
  add_dependencies(${program} ${program}_libraries)
endfunction()
