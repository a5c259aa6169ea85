# Dumps every corpus file with the native build and with the Windows build under Wine, and fails
# at the first line where the two differ.
#
#   cmake -DNATIVE_DUMP=... -DWINDOWS_DUMP=...exe -DWINEPREFIX=... -DOUTPUT_FOLDER=...
#         -DCORPUS_FOLDERS=folder1,folder2 -P compare_ini_dumps.cmake

# Where the two builds differ on purpose (see docs/deliberate-differences.md): name | reason.
set(deliberate_differences
  "bomless_utf8_non_ascii.ini|a file without BOM is read as UTF-8 on POSIX, in the ANSI code page on Windows"
  "bomless_cp1252_non_ascii.ini|a file without BOM is read as UTF-8 on POSIX, in the ANSI code page on Windows"
  "empty_key_run.ini|Windows drops a line with an empty key that follows another, POSIX keeps it")
# Lines starting so record writes past the capacity, which only the Windows functions make.
set(writes_past_end_prefix "past-end ")

if(NOT EXISTS "${WINDOWS_DUMP}")
  # tests/run-all.sh builds the windows preset first, so there a missing dump is a fault.
  if(DEFINED ENV{VENEERKIT_REQUIRE_WINDOWS_DUMP})
    message(FATAL_ERROR "ini_dumps_match: no Windows dump at ${WINDOWS_DUMP}")
  endif()
  message("ini_dumps_match skipped: no Windows dump at ${WINDOWS_DUMP}; build the windows preset first")
  return()
endif()

string(REPLACE "," ";" corpus_folders "${CORPUS_FOLDERS}")
set(files "")
foreach(folder IN LISTS corpus_folders)
  file(GLOB found LIST_DIRECTORIES false "${folder}/*.ini")
  list(APPEND files ${found})
endforeach()
list(SORT files)
foreach(difference IN LISTS deliberate_differences)
  string(REGEX REPLACE "\\|.*" "" name "${difference}")
  list(FILTER files EXCLUDE REGEX "/${name}$")
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no corpus files in ${CORPUS_FOLDERS}")
endif()

set(windows_files "")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" windows_file "Z:${file}")
  list(APPEND windows_files "${windows_file}")
endforeach()

file(MAKE_DIRECTORY "${OUTPUT_FOLDER}")
execute_process(COMMAND "${NATIVE_DUMP}" ${files}
                OUTPUT_FILE "${OUTPUT_FOLDER}/native.raw.txt" RESULT_VARIABLE native_result)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${WINEPREFIX}" WINEDEBUG=-all
                        wine "${WINDOWS_DUMP}" ${windows_files}
                OUTPUT_FILE "${OUTPUT_FOLDER}/windows.raw.txt" RESULT_VARIABLE windows_result)
if(NOT native_result EQUAL 0 OR NOT windows_result EQUAL 0)
  message(FATAL_ERROR "a dump failed: native ${native_result}, windows ${windows_result}")
endif()

foreach(build native windows)
  file(READ "${OUTPUT_FOLDER}/${build}.raw.txt" ${build})
  string(REGEX REPLACE "\n${writes_past_end_prefix}[^\n]*" "" ${build} "${${build}}")
  file(WRITE "${OUTPUT_FOLDER}/${build}.txt" "${${build}}")
endforeach()
if(native STREQUAL windows)
  message("${count} files dumped alike")
  return()
endif()

# The longest common prefix, found by halving.
string(LENGTH "${native}" low)
string(LENGTH "${windows}" windows_length)
if(windows_length LESS low)
  set(low ${windows_length})
endif()
set(same 0)
while(same LESS low)
  math(EXPR middle "(${same} + ${low} + 1) / 2")
  string(SUBSTRING "${native}" 0 ${middle} native_prefix)
  string(SUBSTRING "${windows}" 0 ${middle} windows_prefix)
  if(native_prefix STREQUAL windows_prefix)
    set(same ${middle})
  else()
    math(EXPR low "${middle} - 1")
  endif()
endwhile()
string(SUBSTRING "${native}" 0 ${same} prefix)
string(REGEX MATCHALL "\n" newlines "${prefix}")
list(LENGTH newlines line)
math(EXPR line "${line} + 1")
string(FIND "\n${prefix}" "\n== " header REVERSE)
math(EXPR header "${header} + 3")
string(SUBSTRING "${prefix}" ${header} -1 corpus_file)
string(REGEX REPLACE "\n.*" "" corpus_file "${corpus_file}")
string(FIND "${prefix}" "\n" line_start REVERSE)
math(EXPR line_start "${line_start} + 1")
foreach(build native windows)
  string(SUBSTRING "${${build}}" ${line_start} 400 text)
  string(REGEX REPLACE "\n.*" "" ${build}_line "${text}")
endforeach()
message(FATAL_ERROR "the builds differ on ${corpus_file}, line ${line} of ${OUTPUT_FOLDER}/native.txt "
                    "and windows.txt:\n  native:  ${native_line}\n  windows: ${windows_line}")
