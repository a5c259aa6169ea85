# expect_tool(EXIT status ARGS args... [OUTPUT regex...] [NO_OUTPUT regex...] [ERROR regex...]
#             [DIRECTORY dir])
# Runs the tool once (in dir when given) and checks its exit status, that every OUTPUT regex matches stdout, that no
# NO_OUTPUT regex does, and that every ERROR regex matches stderr. A failed check is reported and
# the script goes on, so one run shows every failing case.
# The script is given TOOL, EMULATOR (empty natively), PATH_PREFIX ("Z:" under Wine), EXAMPLES,
# FIXTURES and STORE (a folder of its own for the settings store).
# Keep the square brackets of each regex balanced (a literal one as "." when alone): CMake does
# not split a list between brackets, so an open one would merge the regexes after it.

# A path as the tool under test spells it.
function(tool_path out path)
  set(${out} "${PATH_PREFIX}${path}" PARENT_SCOPE)
endfunction()

# A separator of the paths the tool prints, as a regex.
set(SEP "[/\\\\]")

# The text as a regex that matches it alone.
function(regex_quote out text)
  string(REGEX REPLACE "([.+*?^$()|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

function(use_fresh_store)
  file(REMOVE_RECURSE "${STORE}")
  file(MAKE_DIRECTORY "${STORE}")
  set(ENV{ORVEXA_HOME} "${PATH_PREFIX}${STORE}")
endfunction()

function(expect_tool)
  cmake_parse_arguments(ARG "" "EXIT;DIRECTORY" "ARGS;OUTPUT;NO_OUTPUT;ERROR" ${ARGN})
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  # A run that hangs fails the case instead of holding up the suite.
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARG_ARGS} TIMEOUT 300 WORKING_DIRECTORY "${ARG_DIRECTORY}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
  string(REPLACE ";" " " shown "${ARG_ARGS}")
  set(failed FALSE)
  if(NOT status STREQUAL "${ARG_EXIT}")
    message(SEND_ERROR "veneerkit ${shown}: exit status ${status}, expected ${ARG_EXIT}")
    set(failed TRUE)
  endif()
  foreach(pattern IN LISTS ARG_OUTPUT)
    if(NOT output MATCHES "${pattern}")
      message(SEND_ERROR "veneerkit ${shown}: output does not match \"${pattern}\"")
      set(failed TRUE)
    endif()
  endforeach()
  foreach(pattern IN LISTS ARG_NO_OUTPUT)
    if(output MATCHES "${pattern}")
      message(SEND_ERROR "veneerkit ${shown}: output matches \"${pattern}\"")
      set(failed TRUE)
    endif()
  endforeach()
  foreach(pattern IN LISTS ARG_ERROR)
    if(NOT error MATCHES "${pattern}")
      message(SEND_ERROR "veneerkit ${shown}: stderr does not match \"${pattern}\"")
      set(failed TRUE)
    endif()
  endforeach()
  if(failed)
    message("---- stdout:\n${output}---- stderr:\n${error}----")
  endif()
endfunction()

# expect_json(expected member...): the member of the SARIF document in the caller's sarif, as
# string(JSON GET) reads it, is expected.
function(expect_json expected)
  string(JSON value ERROR_VARIABLE error GET "${sarif}" ${ARGN})
  if(error OR NOT value STREQUAL "${expected}")
    string(REPLACE ";" " " where "${ARGN}")
    message(SEND_ERROR "SARIF ${where}: \"${value}\" ${error}, expected \"${expected}\"")
  endif()
endfunction()
