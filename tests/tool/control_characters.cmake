include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
use_fresh_store()

# A theme whose text would command the terminal it is printed on: clear the screen, set the
# title, move the cursor. The text output shows each control as \xHH, the JSON its own escape.
string(ASCII 27 esc)
string(ASCII 7 bel)
string(ASCII 127 del)
string(ASCII 194 155 csi)  # U+009B in UTF-8
# U+202E, which prints the rest of a line backwards, and U+200B, drawn as nothing.
string(ASCII 226 128 174 rlo)
string(ASCII 226 128 139 zwsp)
# Marked as UTF-8, which a Windows host would otherwise read in its ANSI code page.
string(ASCII 239 187 191 utf8_mark)
set(skins "${STORE}/skins")
file(WRITE "${skins}/wild/common/skin.ini"
  "${utf8_mark}[Skin]\nDescription=Wild${esc}[2J\n"
  "[Text]\nClear=a${esc}[2Jb\nTitle=${esc}]2:x${bel}\nCsi=x${csi}31m\nDel=d${del}\nTab=a\tb\n"
  "Path=C:\\x1b\\x64\\y\nTextColor=${esc}[1A\nRlo=a${rlo}b\nZwsp=a${zwsp}b\nBrace=\\u{41}\n")
file(WRITE "${skins}/wild/main/skin.ini" "[Main]\nWidth=1\n")
tool_path(skins_arg "${skins}")

# Key, then its value as printed (a "." for each bracket, which a regex here cannot hold alone).
set(printed
  Clear "a\\\\x1b.2Jb"
  Title "\\\\x1b.2:x\\\\x07"
  Csi "x\\\\x9b31m"
  Del "d\\\\x7f"
  Tab "a\\\\x09b"
  # Written out, "\x1b" would read as ESC, so its backslash is escaped; that of "\x64" is not.
  Path "C:\\\\x5cx1b\\\\x64\\\\y"
  Rlo "a\\\\u.202e.b"
  Zwsp "a\\\\u.200b.b"
  # "\u{41}" written out would read as an escape too.
  Brace "\\\\x5cu.41.")
set(dumped "")
while(printed)
  list(POP_FRONT printed key value)
  expect_tool(EXIT 0 ARGS --skins ${skins_arg} get main Text ${key} --common OUTPUT "^${value}\n$")
  string(TOLOWER "${key}" folded)
  list(APPEND dumped "\n  ${folded} = ${value}\t\\(common\\)\n")
endwhile()
expect_tool(EXIT 0 ARGS --skins ${skins_arg} dump main OUTPUT "^theme \"Wild\\\\x1b.2J\" in " ${dumped})
expect_tool(EXIT 0 ARGS --skins ${skins_arg} themes OUTPUT "^\\* Wild\\\\x1b.2J\t[^\n]*wild\n$")
expect_tool(EXIT 0 ARGS --skins ${skins_arg} current OUTPUT "^Wild\\\\x1b.2J\t")
expect_tool(EXIT 1 ARGS --skins ${skins_arg} lint
  OUTPUT "(^|\n)[^\n]*${SEP}wild${SEP}common${SEP}skin.ini:10:11: error: \\[Text\\] TextColor = \"\\\\x1b.1A\" is not a colour")
expect_tool(EXIT 1 ARGS --skins ${skins_arg} get main "Te${esc}xt" Clear
  ERROR "^veneerkit: no value for main .Te\\\\x1bxt. Clear\n$")

# JSON escapes them its own way and stays a document whose values are the theme's text.
execute_process(COMMAND ${EMULATOR} ${TOOL} --skins ${skins_arg} --json dump main TIMEOUT 300
  OUTPUT_VARIABLE json RESULT_VARIABLE status)
foreach(raw IN ITEMS "${esc}" "${bel}" "${del}" "${csi}" "\t")
  string(FIND "${json}" "${raw}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "--json dump holds a raw control character at ${at}:\n${json}")
  endif()
endforeach()
string(JSON sections ERROR_VARIABLE invalid GET "${json}" sections)
if(NOT status EQUAL 0 OR invalid)
  message(FATAL_ERROR "--json dump: exit status ${status}, ${invalid}:\n${json}")
endif()
string(JSON count LENGTH "${sections}")
math(EXPR last "${count} - 1")
set(values "\n")
foreach(index RANGE ${last})
  string(JSON keys GET "${sections}" ${index} keys)
  string(JSON key_count LENGTH "${keys}")
  math(EXPR key_last "${key_count} - 1")
  foreach(key_index RANGE ${key_last})
    string(JSON key GET "${keys}" ${key_index} key)
    string(JSON value GET "${keys}" ${key_index} value)
    string(APPEND values "${key}=${value}\n")
  endforeach()
endforeach()
foreach(expected IN ITEMS "csi=x${csi}31m" "del=d${del}" "tab=a\tb" "title=${esc}]2:x${bel}")
  string(FIND "${values}" "\n${expected}\n" at)
  if(at EQUAL -1)
    message(SEND_ERROR "--json dump does not give ${expected}:\n${values}")
  endif()
endforeach()
