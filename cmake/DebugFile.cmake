# veneerkit_install_debug_file(target)
# Installs the debugging information of a Windows binary beside it, as <file>.debug, and links the
# installed binary to it by .gnu_debuglink, so that a debugger finds the symbols of a stripped
# release binary. The debug file is taken from the build's binary, which keeps its sections.
# Call it after the target's install(TARGETS), in the same folder.
function(veneerkit_install_debug_file target)
  set(binary "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"$<TARGET_FILE:${target}>\"
                            \"${binary}.debug\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" \"--add-gnu-debuglink=${binary}.debug\" \"${binary}\"
                            COMMAND_ERROR_IS_FATAL ANY)")
endfunction()
