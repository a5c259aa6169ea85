# Starts or ends the Wine session that serves every Windows test of a run.
# Usage: cmake -DWINEPREFIX=... -DEMULATOR=... -DACTION=start|end -P wine_session.cmake
# The session's wineserver is started here, persistent and with its output on /dev/null. A server
# that a test's own wine call starts inherits that test's output pipes, and CMake and CTest wait
# for every holder of a pipe, so each call would wait for the server to quit and the next would
# start Wine cold.
set(ENV{WINEPREFIX} "${WINEPREFIX}")
set(ENV{WINEDEBUG} -all)

function(run_quietly)
  execute_process(COMMAND ${ARGN} INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null
                  RESULT_VARIABLE result)
  set(result ${result} PARENT_SCOPE)
endfunction()

# A server left by an earlier run, if any; it may not be persistent.
run_quietly(wineserver -k)
run_quietly(wineserver -w)
if(ACTION STREQUAL "end")
  return()
endif()
# The server runs in the prefix's folder, which wineboot fills when it is new.
file(MAKE_DIRECTORY "${WINEPREFIX}")
run_quietly(wineserver -p)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wineserver -p failed: ${result}")
endif()
run_quietly(${EMULATOR} wineboot.exe --init)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wineboot --init failed: ${result}")
endif()
