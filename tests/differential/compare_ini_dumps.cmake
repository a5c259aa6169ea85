# Dumps every corpus file with a build's reader and with the Windows functions under Wine, and
# fails at the first line where the two differ.
#
#   cmake -DREADER_DUMP=... [-DREADER_UNDER_WINE=ON] [-DANSI_IS_UTF8=ON] -DORACLE_DUMP=...exe
#         -DWINE_RUN=... -DWINEPREFIX=... -DOUTPUT_FOLDER=... -DCORPUS_FOLDERS=folder1,folder2 -P compare_ini_dumps.cmake

# Where the reader differs from the Windows functions on purpose (see
# docs/deliberate-differences.md): name | reason.
set(deliberate_differences
  "empty_key_run.ini|Windows drops a line with an empty key that follows another, the reader keeps it")
if(ANSI_IS_UTF8)
  list(APPEND deliberate_differences
    "bomless_utf8_non_ascii.ini|a file without BOM is read as UTF-8 on POSIX, in the ANSI code page on Windows"
    "bomless_cp1252_non_ascii.ini|a file without BOM is read as UTF-8 on POSIX, in the ANSI code page on Windows")
endif()
# Where the Windows answer is not the same from one run to the next, so no byte-for-byte
# comparison can hold: name | reason. The reader's own answer is checked in profile_document_test.
set(undetermined_on_windows
  "encoding_utf16le_odd_byte.ini|Windows makes a UTF-16 unit of the lone trailing byte and one byte past the data"
  "encoding_utf16be_odd_byte.ini|Windows makes a UTF-16 unit of the lone trailing byte and one byte past the data")
# Lines starting so record writes past the capacity, which only the Windows functions make.
set(writes_past_end_prefix "past-end ")

foreach(dump READER_DUMP ORACLE_DUMP)
  if(NOT EXISTS "${${dump}}")
    # tests/run-all.sh builds the windows preset first, so there a missing dump is a fault.
    if(DEFINED ENV{VENEERKIT_REQUIRE_WINDOWS_DUMP})
      message(FATAL_ERROR "ini_dumps_match: no dump program at ${${dump}}")
    endif()
    message("ini_dumps_match skipped: no dump program at ${${dump}}; build the windows preset first")
    return()
  endif()
endforeach()
string(REPLACE "," ";" corpus_folders "${CORPUS_FOLDERS}")
set(files "")
foreach(folder IN LISTS corpus_folders)
  file(GLOB found LIST_DIRECTORIES false "${folder}/*.ini")
  list(APPEND files ${found})
endforeach()
list(SORT files)
foreach(difference IN LISTS deliberate_differences undetermined_on_windows)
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

set(wine "${CMAKE_COMMAND}" -E env "WINEPREFIX=${WINEPREFIX}" WINEDEBUG=-all "${WINE_RUN}")
set(reader_command "${READER_DUMP}" ${files})
if(READER_UNDER_WINE)
  set(reader_command ${wine} "${READER_DUMP}" ${windows_files})
endif()
file(MAKE_DIRECTORY "${OUTPUT_FOLDER}")
execute_process(COMMAND ${reader_command}
                OUTPUT_FILE "${OUTPUT_FOLDER}/reader.raw.txt" RESULT_VARIABLE reader_result)
execute_process(COMMAND ${wine} "${ORACLE_DUMP}" ${windows_files}
                OUTPUT_FILE "${OUTPUT_FOLDER}/oracle.raw.txt" RESULT_VARIABLE oracle_result)
if(NOT reader_result EQUAL 0 OR NOT oracle_result EQUAL 0)
  message(FATAL_ERROR "a dump failed: reader ${reader_result}, Windows functions ${oracle_result}")
endif()

foreach(build reader oracle)
  file(READ "${OUTPUT_FOLDER}/${build}.raw.txt" ${build})
  string(REGEX REPLACE "\n${writes_past_end_prefix}[^\n]*" "" ${build} "${${build}}")
  file(WRITE "${OUTPUT_FOLDER}/${build}.txt" "${${build}}")
endforeach()
if(reader STREQUAL oracle)
  message("${count} files dumped alike")
  return()
endif()

# The longest common prefix, found by halving.
string(LENGTH "${reader}" low)
string(LENGTH "${oracle}" oracle_length)
if(oracle_length LESS low)
  set(low ${oracle_length})
endif()
set(same 0)
while(same LESS low)
  math(EXPR middle "(${same} + ${low} + 1) / 2")
  string(SUBSTRING "${reader}" 0 ${middle} reader_prefix)
  string(SUBSTRING "${oracle}" 0 ${middle} oracle_prefix)
  if(reader_prefix STREQUAL oracle_prefix)
    set(same ${middle})
  else()
    math(EXPR low "${middle} - 1")
  endif()
endwhile()
string(SUBSTRING "${reader}" 0 ${same} prefix)
string(REGEX MATCHALL "\n" newlines "${prefix}")
list(LENGTH newlines line)
math(EXPR line "${line} + 1")
string(FIND "\n${prefix}" "\n== " header REVERSE)
math(EXPR header "${header} + 3")
string(SUBSTRING "${prefix}" ${header} -1 corpus_file)
string(REGEX REPLACE "\n.*" "" corpus_file "${corpus_file}")
string(FIND "${prefix}" "\n" line_start REVERSE)
math(EXPR line_start "${line_start} + 1")
foreach(build reader oracle)
  string(SUBSTRING "${${build}}" ${line_start} 400 text)
  string(REGEX REPLACE "\n.*" "" ${build}_line "${text}")
endforeach()
message(FATAL_ERROR "the reader and the Windows functions differ on ${corpus_file}, line ${line} of "
                    "${OUTPUT_FOLDER}/reader.txt and oracle.txt:\n  reader:  ${reader_line}\n  Windows: ${oracle_line}")
