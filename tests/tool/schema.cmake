include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
use_fresh_store()

# The schema shipped with the examples knows every key they set, with the kind inferred from
# them, and every key of the table a host reads, which docs/viewer.md lists.
tool_path(written "${STORE}/inferred.json")
expect_tool(EXIT 0 ARGS --skins ${examples} schema --from Default --from Ocean --from Graphite -o ${written}
  OUTPUT "^wrote [^\n]*inferred.json: 3 module\\(s\\), 9 section\\(s\\), 41 key\\(s\\)\n$")
execute_process(
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/example_schema_covers.py ${EXAMPLES}/theme-schema.json
          ${STORE}/inferred.json ${CMAKE_CURRENT_LIST_DIR}/../../examples/host_look/host_keys.inc
          ${CMAKE_CURRENT_LIST_DIR}/../../docs/viewer.md
  RESULT_VARIABLE covered OUTPUT_VARIABLE gaps)
if(NOT covered EQUAL 0)
  message(SEND_ERROR "examples/skins/theme-schema.json lacks keys:\n${gaps}")
endif()
expect_tool(EXIT 2 ARGS --skins ${examples} schema --from Nope -o ${written} ERROR "no theme and no theme folder is named \"Nope\"")
expect_tool(EXIT 2 ARGS --skins ${examples} schema -o ${written} ERROR "--from is required")

# A copy of the examples with an author's ordinary mistakes, checked against the schema beside
# it: each at its line and column, with what the host gets instead.
set(skins "${STORE}/skins")
file(COPY "${EXAMPLES}/" DESTINATION "${skins}")
file(READ "${skins}/ocean/common/skin.ini" common)
string(REPLACE "Accent=rgb(0,105,148)" "Accent=rgb( 120 , 190 , 220 )\nAcent=#123456" common "${common}")
file(WRITE "${skins}/ocean/common/skin.ini" "${common}")
file(READ "${skins}/ocean/main/skin.ini" main)
string(REPLACE "Title=Ocean Demo\n" "" main "${main}")
string(REPLACE "[Button]" "[Buton]" main "${main}")
string(REPLACE "Padding=6" "Padding=six" main "${main}")
file(WRITE "${skins}/ocean/main/skin.ini" "${main}")
tool_path(skins_arg "${skins}")
regex_quote(s "${skins_arg}")
set(common_file "${s}${SEP}ocean${SEP}common${SEP}skin.ini")
set(main_file "${s}${SEP}ocean${SEP}main${SEP}skin.ini")
expect_tool(EXIT 1 ARGS --skins ${skins_arg} lint Ocean
  OUTPUT "^${common_file}:11:8: error: \\[Colors\\] Accent = \"rgb\\( 120 , 190 , 220 \\)\" is not a colour the library reads as written: the host gets #780000, not #78BEDC \\[bad-colour\\]\n  hint: write #78BEDC or 120,190,220\n"
         "\n${common_file}:12:1: warning: \\[Colors\\] Acent is not a key the host reads \\(did you mean Accent\\?\\) \\[unknown-key\\]\n"
         "\n${main_file}:2:1: error: \\[MainWindow\\] Title is missing here and in the common file[^\n]*\\[missing-key\\]\n"
         "\n${main_file}:20:1: error: section \\[Buton\\] is not one the host reads \\(did you mean \\[Button\\]\\?\\) \\[unknown-section\\]\n  hint: rename it to \\[Button\\] \\(fixing this also settles 4 findings it causes\\)\n"
         "; checked against ${s}${SEP}theme-schema.json\n$")
# A caret blinking faster than the viewer's floor.
file(READ "${skins}/graphite/editor/skin.ini" editor)
string(REPLACE "BlinkMs=530" "BlinkMs=1" editor "${editor}")
file(WRITE "${skins}/graphite/editor/skin.ini" "${editor}")
set(editor_file "${s}${SEP}graphite${SEP}editor${SEP}skin.ini")
expect_tool(EXIT 1 ARGS --skins ${skins_arg} lint Graphite
  OUTPUT "^${editor_file}:16:9: error: \\[Caret\\] BlinkMs = \"1\" is below 100, the least the host takes \\[out-of-range\\]\n")
# The same theme against a schema given by name, which may name a file anywhere.
file(WRITE "${STORE}/colours-only.json"
  "{\"format\": \"veneerkit-theme-schema\", \"version\": 1, \"modules\": {\"main\": {\"sections\": "
  "{\"MainWindow\": {\"keys\": {\"Title\": {\"kind\": \"colour\"}}}}}}}")
file(WRITE "${STORE}/one/one/common/skin.ini" "[Skin]\nDescription=One\n")
file(WRITE "${STORE}/one/one/main/skin.ini" "[MainWindow]\nTitle=Ocean Demo\n")
tool_path(one "${STORE}/one")
tool_path(colours_only "${STORE}/colours-only.json")
expect_tool(EXIT 1 ARGS --skins ${one} lint --schema ${colours_only} --format json
  OUTPUT "\"rule\": \"bad-colour\"" "\"schema\": \"[^\"]*colours-only.json\"")
# With no schema and no other theme, names go unchecked, and lint says how to get the host's schema.
expect_tool(EXIT 0 ARGS --skins ${one} lint OUTPUT "\\[listed-theme\\]\n1 theme\\(s\\), 2 skin file\\(s\\), 0 finding\\(s\\), 1 note\\(s\\); names and kinds unchecked: no theme schema was found and there is no other theme to compare with; ask the host's developers for its theme-schema.json and put it in the skins folder, or pass --schema FILE\n$")
# Beside another theme, a theme without a schema is checked against what that one sets: its typos
# are found, and lint says what it checked against. A kind or bound the other themes happen to
# show (Version=1 in each) is a guess at what the host reads, so it is a warning that stops no
# pack: a version written 2.1 is the form install compares.
file(WRITE "${STORE}/one/two/common/skin.ini" "[Skin]\nDescription=Two\nVersion=2.1\n")
file(WRITE "${STORE}/one/two/main/skin.ini" "[MainWndow]\nTitle=Ocean Demo\n[Toolbar]\nHeight=-900\n")
file(WRITE "${STORE}/one/one/common/skin.ini" "[Skin]\nDescription=One\nVersion=1\n")
file(WRITE "${STORE}/one/one/main/skin.ini" "[MainWindow]\nTitle=Ocean Demo\n[Toolbar]\nHeight=30\n")
set(two_common "${one}${SEP}two${SEP}common${SEP}skin.ini")
regex_quote(two_common "${two_common}")
set(two_main "${one}${SEP}two${SEP}main${SEP}skin.ini")
regex_quote(two_main "${two_main}")
expect_tool(EXIT 0 ARGS --skins ${one} lint Two
  OUTPUT "^${two_common}:3:9: warning: \\[Skin\\] Version = \"2.1\" is not a whole number, as the other themes set it: read as a number, it is 2 \\[wrong-kind\\]\n"
         "\n${two_main}:1:1: warning: section \\[MainWndow\\] is not one the other themes set \\(did you mean \\[MainWindow\\]\\?\\) \\[unknown-section\\]\n"
         "\n${two_main}:4:8: warning: \\[Toolbar\\] Height = \"-900\" is below 0, the least the other themes set \\[out-of-range\\]\n"
         "\n1 theme\\(s\\), 2 skin file\\(s\\), 3 finding\\(s\\); no theme schema was found: names and kinds checked against what 1 other installed theme\\(s\\) set, as \"schema --from\" infers them\n$")
tool_path(two_package "${STORE}/two.vktheme")
expect_tool(EXIT 0 ARGS --skins ${one} pack Two -o ${two_package} OUTPUT "^${two_common}:3:9: warning: " "wrote ")
expect_tool(EXIT 0 ARGS --skins ${one} --json lint Two
  OUTPUT "\"schema\": null" "\"checkedAgainst\": \"no theme schema was found: names and kinds checked against what 1 other")
file(REMOVE_RECURSE "${STORE}/one/two")
# A schema that cannot be read stops lint and preview before anything is checked.
file(WRITE "${STORE}/broken.json" "{\"format\": \"veneerkit-theme-schema\", \"version\": 7}")
tool_path(broken_schema "${STORE}/broken.json")
expect_tool(EXIT 2 ARGS --skins ${one} lint --schema ${broken_schema}
  ERROR "^veneerkit: the theme schema \"[^\"]*broken.json\" version 7 is not the one this tool reads \\(1\\)\n$")
tool_path(page "${STORE}/one.html")
expect_tool(EXIT 2 ARGS --skins ${one} preview One -o ${page} --schema ${STORE}/missing.json
  ERROR "^veneerkit: cannot read the theme schema \"[^\"]*missing.json\": ")

# The palette shows only values that are colours: not the accent the library misreads.
tool_path(page "${STORE}/ocean.html")
expect_tool(EXIT 0 ARGS --skins ${skins_arg} preview Ocean -o ${page})
file(READ "${STORE}/ocean.html" html)
string(FIND "${html}" "<h2>Palette" palette_start)
string(FIND "${html}" "</ul></details></section>" palette_end)
math(EXPR palette_length "${palette_end} - ${palette_start}")
string(SUBSTRING "${html}" ${palette_start} ${palette_length} palette)
if(palette MATCHES "Colors. Accent")
  message(SEND_ERROR "the palette shows the misread accent:\n${palette}")
endif()
if(NOT palette MATCHES "common .Colors. Background")
  message(SEND_ERROR "the palette lacks the background:\n${palette}")
endif()
if(NOT html MATCHES "the host gets #780000, not #78BEDC")
  message(SEND_ERROR "the page does not give the misread accent's finding")
endif()
