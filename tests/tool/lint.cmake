include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
tool_path(broken "${FIXTURES}/broken-skins")
use_fresh_store()

# A whole skins folder's lint names the theme each sub-folder is, in notes, which fail nothing; the
# examples keep to the schema beside them, which lint takes up by itself.
regex_quote(e "${examples}")
expect_tool(EXIT 0 ARGS --skins ${examples} lint
  OUTPUT "^${e}${SEP}default: note: a theme: the catalogue lists it as \"Default\" \\[listed-theme\\]\n"
         "${e}${SEP}ocean: note: [^\n]*\"Ocean\" \\[listed-theme\\]\n"
         "3 theme\\(s\\), 9 skin file\\(s\\), 0 finding\\(s\\), 3 note\\(s\\); checked against ${e}${SEP}theme-schema.json\n$")
expect_tool(EXIT 0 ARGS --skins ${examples} lint Graphite OUTPUT "^1 theme\\(s\\), 3 skin file\\(s\\), 0 finding")

# Each kind of fault, with its file, line, column and severity, then a line with its hint; files
# are named below the skins folder as it was given.
regex_quote(b "${broken}")
set(hint "\n  hint: [^\n]*")
set(common "${hint}\n${b}${SEP}cracked${SEP}common${SEP}skin.ini")
set(main "${hint}\n${b}${SEP}cracked${SEP}main${SEP}skin.ini")
expect_tool(EXIT 1 ARGS --skins ${broken} lint
  OUTPUT "^${b}${SEP}blank: warning: not a theme: the catalogue skips the folder, as its \\[Skin\\] Description is empty[^\n]*\\[skipped-folder\\]${hint}\n"
         "${b}${SEP}blank${SEP}common${SEP}skin.ini:2:16: error: Description is empty[^\n]*\\[description-empty\\]\n  hint: write the theme's name after Description=\n"
         "\\[listed-theme\\]\n${b}${SEP}cracked${SEP}common${SEP}skin.ini:3:1: warning: section \\[Colors\\] is not one the other themes set \\[unknown-section\\]"
         "${common}:4:8: error: \\[Colors\\] Accent = \"#12345G\" is not a colour[^\n]*\\[bad-colour\\]"
         "${common}:5:6: error: \\[Colors\\] Text = \"rgb\\(300,0,0\\)\" is not a colour[^\n]*\\[bad-colour\\]"
         "${common}:6:1: warning: \\[Colors\\] Accent repeats the key at line 4; the host gets line 7 \\(the last in the section\\)[^\n]*\\[repeated-key\\]"
         "${common}:7:1: warning: \\[Colors\\] accent differs only in case from \"Accent\" at line 4[^\n]*\\[key-case\\]"
         "${common}:8:1: warning: section \\[colors\\] repeats the one at line 3[^\n]*\\[repeated-section\\]"
         "${common}:10:1: warning: section \\[Window\\] is not one the other themes set \\[unknown-section\\]"
         "${common}:11:6: error: \\[Window\\] Logo = \"images.logo.png\" names a file that does not exist \\[missing-file\\]"
         "${hint}\n${b}${SEP}cracked${SEP}main${SEP}skin.ini: warning: no other theme has the module folder \"main\" \\[unknown-module\\]"
         "${main}:3:7: error: \\[Button\\] Image = \"images.missing.png\" names a file that does not exist \\[missing-file\\]"
         "${main}:4:6: error: \\[Button\\] Icon = \"[.][.].[.][.].outside.png\" leaves the theme folder \\[outside-theme\\]"
         "${main}:5:6: error: \\[Button\\] Back = [^\n]* names a file that does not exist \\[missing-file\\]"
         "${main}:6:11: error: \\[Button\\] TextColor = \"blue\" is not a colour[^\n]*\\[bad-colour\\]"
         "${main}:7:6: error: \\[Button\\] Fill = \"rgb\\(1,2\\)\" is not a colour[^\n]*\\[bad-colour\\]"
         "${hint}\n${b}${SEP}nameless: warning: not a theme: [^\n]*has no Description \\[skipped-folder\\]"
         "${hint}\n${b}${SEP}nameless${SEP}common${SEP}skin.ini:1:1: error: \\[Skin\\] has no Description[^\n]*\\[description-missing\\]"
         "${hint}\n${b}${SEP}nameless${SEP}common${SEP}skin.ini:2:1: warning: \\[Skin\\] Author is not a key the other themes set \\[unknown-key\\]"
         "\\[listed-theme\\]\n${b}${SEP}verbose${SEP}common${SEP}skin.ini:2:13: warning: Description is 280 units long; only the first 259 are read[^\n]*"
         "${b}${SEP}verbose: note: a theme: [^\n]*\\[listed-theme\\]\n"
         "${hint}\n4 theme\\(s\\), 5 skin file\\(s\\), 20 finding\\(s\\), 2 note\\(s\\); no theme schema was found: names and kinds checked against what 3 other installed theme\\(s\\) set, as \"schema --from\" infers them\n$"
  NO_OUTPUT "present.png" "Width")
# A theme that is listed is found by its display name; one that is not, by its folder name.
expect_tool(EXIT 1 ARGS --skins ${broken} lint Cracked OUTPUT "^${b}${SEP}cracked${SEP}common" "14 finding\\(s\\);")
expect_tool(EXIT 2 ARGS --skins ${broken} lint Nope ERROR "^veneerkit: no theme and no theme folder is named \"Nope\"")
expect_tool(EXIT 2 ARGS --skins ${broken} lint ..${SEP}x ERROR "^veneerkit: no theme and no theme folder")

# A relative skins folder gives paths relative to the folder the tool runs in, which an editor
# opens from there.
get_filename_component(fixtures_parent "${FIXTURES}" DIRECTORY)
expect_tool(EXIT 1 ARGS --skins fixtures/broken-skins lint nameless DIRECTORY "${fixtures_parent}"
  OUTPUT "^fixtures/broken-skins${SEP}nameless${SEP}common${SEP}skin.ini:1:1: error: ")

# The exit status by severity: errors fail by default; a theme with only a warning fails from
# --fail-on warning on; none never fails.
foreach(case IN ITEMS "verbose;default;0" "verbose;warning;1" "verbose;note;1" "verbose;error;0"
                      "cracked;none;0" "cracked;error;1")
  list(GET case 0 theme)
  list(GET case 1 severity)
  list(GET case 2 status)
  set(fail_on "")
  if(NOT severity STREQUAL "default")
    set(fail_on --fail-on ${severity})
  endif()
  expect_tool(EXIT ${status} ARGS --skins ${broken} lint ${theme} ${fail_on} OUTPUT "finding\\(s\\); ")
endforeach()
expect_tool(EXIT 2 ARGS --skins ${broken} lint --fail-on sometimes ERROR "--fail-on")

# A comment on the line above silences the rules it names on that line, and only there.
set(allowing "${STORE}/allowing")
file(WRITE "${allowing}/quiet/common/skin.ini"
  "[Skin]\nDescription=Quiet\n[Colors]\n; veneerkit-lint: allow bad-colour, repeated-key\nAccent=#12345G\n"
  "Text=#12345G\n;veneerkit-lint: allow missing-file\nAccent=#123456\n")
tool_path(allowing_arg "${allowing}")
expect_tool(EXIT 1 ARGS --skins ${allowing_arg} lint
  OUTPUT "common${SEP}skin.ini:6:6: error: [^\n]*\\[bad-colour\\]"
         "common${SEP}skin.ini:8:1: warning: [^\n]*\\[repeated-key\\]"
         "1 theme\\(s\\), 1 skin file\\(s\\), 2 finding\\(s\\), 1 note\\(s\\), 1 allowed by a comment; names and kinds unchecked: no theme schema was found and there is no other theme to compare with; ask the host's developers for its theme-schema.json and put it in the skins folder, or pass --schema FILE\n$"
  NO_OUTPUT ":5:")

# JSON: one object per finding with the same facts as the text.
expect_tool(EXIT 1 ARGS --skins ${broken} --format json lint nameless
  OUTPUT "\"line\": 1,\n *\"column\": 1,\n *\"severity\": \"error\",\n *\"rule\": \"description-missing\",\n *\"message\": [^\n]*,\n *\"hint\": \"add Description"
         "\"files\": 1" "\"allowed\": 0")
# --json stays as the short form of --format json, after the subcommand too.
expect_tool(EXIT 1 ARGS --skins ${broken} lint cracked --json
  OUTPUT "\"file\": \"${b}${SEP}+cracked${SEP}+common${SEP}+skin.ini\",\n *\"line\": 8,\n *\"column\": 1,\n *\"severity\": \"warning\",\n *\"rule\": \"repeated-section\"")
expect_tool(EXIT 2 ARGS --skins ${broken} --json --format text lint ERROR "excludes")
expect_tool(EXIT 2 ARGS --skins ${examples} --format sarif themes ERROR "^veneerkit: --format sarif is for lint only\n$")

# SARIF 2.1.0, read as code scanning reads it: the run's driver and rules, and each result's rule,
# level, message and place.
execute_process(COMMAND ${EMULATOR} ${TOOL} --skins ${broken} --format sarif lint cracked
  TIMEOUT 300 RESULT_VARIABLE status OUTPUT_VARIABLE sarif)
if(NOT status EQUAL 1)
  message(SEND_ERROR "lint --format sarif: exit status ${status}, expected 1")
endif()
expect_json("https://json.schemastore.org/sarif-2.1.0.json" "$schema")
expect_json("2.1.0" version)
expect_json("veneerkit" runs 0 tool driver name)
string(JSON results LENGTH "${sarif}" runs 0 results)
if(NOT results EQUAL 14)
  message(SEND_ERROR "SARIF: ${results} results, expected 14")
endif()
# The fourth finding of cracked/common/skin.ini: the repeated key at line 6.
expect_json("repeated-key" runs 0 results 3 ruleId)
expect_json("warning" runs 0 results 3 level)
if(PATH_PREFIX)
  set(uri_start "file:///${PATH_PREFIX}")
else()
  set(uri_start "file://")
endif()
expect_json("${uri_start}${FIXTURES}/broken-skins/cracked/common/skin.ini" runs 0 results 3 locations 0 physicalLocation artifactLocation uri)
expect_json(6 runs 0 results 3 locations 0 physicalLocation region startLine)
expect_json(1 runs 0 results 3 locations 0 physicalLocation region startColumn)
string(JSON message GET "${sarif}" runs 0 results 3 message text)
if(NOT message MATCHES "^\\[Colors\\] Accent repeats the key at line 4")
  message(SEND_ERROR "SARIF message: ${message}")
endif()
# Every result's rule is described in the driver, at the index the result gives.
math(EXPR last "${results} - 1")
foreach(i RANGE ${last})
  string(JSON rule GET "${sarif}" runs 0 results ${i} ruleId)
  string(JSON index GET "${sarif}" runs 0 results ${i} ruleIndex)
  expect_json("${rule}" runs 0 tool driver rules ${index} id)
  string(JSON description GET "${sarif}" runs 0 tool driver rules ${index} shortDescription text)
  if(description STREQUAL "")
    message(SEND_ERROR "SARIF rule ${rule} has no description")
  endif()
endforeach()
