# veneerkit_host_header_library(<target> <header>...): for the cross build, an imported target
# whose one include folder, in the build tree, holds links to the host's header-only libraries
# that the headers name (each header's top folder, or the header itself) and nothing else, so
# that no other host header, such as the host's C library, reaches the cross compiler. Leaves
# the target undefined when a header is not installed.
function(veneerkit_host_header_library target)
  set(folder ${CMAKE_BINARY_DIR}/host_headers/${target})
  set(entries "")
  foreach(header IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "VENEERKIT_HOST_HEADER_${header}" found)
    find_path(${found} ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${found})
      return()
    endif()
    string(REGEX REPLACE "/.*" "" entry ${header})
    list(APPEND entries ${${found}}/${entry})
  endforeach()
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    file(CREATE_LINK ${entry} ${folder}/${name} SYMBOLIC)
  endforeach()
  # An imported target's include folders are system ones for whoever links it.
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${folder})
endfunction()
