# Import libraries in the format Visual Studio's linker reads, written from a DLL's own export
# list, so that hosts built with Visual Studio link against the MinGW-built DLLs.
find_program(VENEERKIT_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED
             DOC "llvm-dlltool, which writes Visual Studio import libraries (Debian package llvm-14)")

# veneerkit_add_msvc_import_library(target [BY_ORDINAL])
# Writes and installs <output name>.lib from the .def file of veneerkit_export_table. BY_ORDINAL
# makes hosts import by ordinal rather than by name, for a DLL whose ordinals are its contract.
function(veneerkit_add_msvc_import_library target)
  cmake_parse_arguments(ARG "BY_ORDINAL" "" "" ${ARGN})
  get_target_property(name ${target} OUTPUT_NAME)
  get_target_property(def ${target} VENEERKIT_EXPORT_DEF)
  if(ARG_BY_ORDINAL)
    file(READ ${def} exports)
    string(REGEX REPLACE "([ \t]@[0-9]+)" "\\1 NONAME" exports "${exports}")
    set(def ${PROJECT_BINARY_DIR}/${name}_by_ordinal.def)
    file(GENERATE OUTPUT ${def} CONTENT "${exports}")
  endif()
  set(library ${PROJECT_BINARY_DIR}/lib/${name}.lib)
  add_custom_command(OUTPUT ${library}
    COMMAND ${VENEERKIT_LLVM_DLLTOOL} -m i386:x86-64 -d ${def} -l ${library}
    DEPENDS ${def}
    COMMENT "Writing the Visual Studio import library ${name}.lib"
    VERBATIM)
  add_custom_target(${target}_msvc_import_library ALL DEPENDS ${library})
  install(FILES ${library} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()
