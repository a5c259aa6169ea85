include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
use_fresh_store()

# A skins folder where some modules' skin.ini is no file to read: each is a finding of its own,
# and the modules and themes after it are still checked.
set(skins "${STORE}/skins")
set(theme "${skins}/hostile")
file(WRITE "${theme}/common/skin.ini" "[Skin]\nDescription=Hostile\n")
file(MAKE_DIRECTORY "${theme}/folder/skin.ini")
string(REPEAT "a" 4194305 over_limit)
file(WRITE "${theme}/huge/skin.ini" "${over_limit}")
# A link that leads out of the theme is no file to the library, so lint says the host does not get it.
file(WRITE "${theme}/main/skin.ini" "[Button]\nTextColor=blue\nImage=images/secret.png\n")
file(WRITE "${STORE}/secret.png" "secret")
file(MAKE_DIRECTORY "${theme}/main/images")
file(CREATE_LINK "${STORE}/secret.png" "${theme}/main/images/secret.png" SYMBOLIC)
file(WRITE "${skins}/plain/common/skin.ini" "[Skin]\nDescription=Plain\n[Colors]\nText=#12345G\n")
set(refused
  "hostile${SEP}folder${SEP}skin.ini: error: cannot be read: a folder, not a regular file \\[unreadable-file\\]\n"
  "hostile${SEP}huge${SEP}skin.ini: error: cannot be read: larger than 4 MB \\[unreadable-file\\]\n")
set(shown "a folder, not a regular file" "larger than 4 MB")
set(files 5)
# Neither can be made on Windows. Made on the host, they are there under Wine too, which shows
# neither as a file, so the tool finds no such module; its run must still end with the rest.
if(CMAKE_HOST_UNIX)
  file(MAKE_DIRECTORY "${theme}/fifo" "${theme}/zero")
  execute_process(COMMAND mkfifo "${theme}/fifo/skin.ini" COMMAND_ERROR_IS_FATAL ANY)
  file(CREATE_LINK /dev/zero "${theme}/zero/skin.ini" SYMBOLIC)
endif()
if(CMAKE_HOST_UNIX AND NOT EMULATOR)
  list(APPEND refused
    "hostile${SEP}fifo${SEP}skin.ini: error: cannot be read: a FIFO, not a regular file \\[unreadable-file\\]\n"
    "hostile${SEP}zero${SEP}skin.ini: error: cannot be read: a device, not a regular file \\[unreadable-file\\]\n")
  list(APPEND shown "a FIFO, not a regular file" "a device, not a regular file")
  math(EXPR files "${files} + 2")
endif()
list(LENGTH refused count)
# Beside the other theme, each module folder is one it lacks, and so is [Colors].
math(EXPR findings "2 * ${count} + 5")
tool_path(skins_arg "${skins}")

expect_tool(EXIT 1 ARGS --skins ${skins_arg} lint
  OUTPUT ${refused}
         "hostile${SEP}main${SEP}skin.ini:2:11: error: \\[Button\\] TextColor = \"blue\" is not a colour"
         "hostile${SEP}main${SEP}skin.ini:3:7: error: \\[Button\\] Image = \"images/secret.png\" names a link out of the theme[^\n]*\\[refused-file\\]"
         "plain${SEP}common${SEP}skin.ini:4:6: error: \\[Colors\\] Text = \"#12345G\" is not a colour"
         "\n2 theme\\(s\\), ${files} skin file\\(s\\), ${findings} finding\\(s\\), 2 note\\(s\\); no theme schema was found: names and kinds checked against what 1 other installed theme\\(s\\) set")
expect_tool(EXIT 1 ARGS --skins ${skins_arg} --json lint Hostile
  OUTPUT "\"line\": 0,\n *\"column\": 0,\n *\"severity\": \"error\",\n *\"rule\": \"unreadable-file\",\n *\"message\": \"cannot be read: a folder, not a regular file\"")

# The page is written all the same, the refusals at their modules.
tool_path(page "${STORE}/hostile.html")
expect_tool(EXIT 0 ARGS --skins ${skins_arg} preview Hostile -o ${page})
file(READ "${STORE}/hostile.html" html)
foreach(reason IN LISTS shown)
  if(NOT html MATCHES "cannot be read: ${reason}")
    message(SEND_ERROR "hostile.html does not give \"${reason}\"")
  endif()
endforeach()
tool_path(all "${STORE}/all.html")
expect_tool(EXIT 0 ARGS --skins ${skins_arg} preview --all -o ${all})
