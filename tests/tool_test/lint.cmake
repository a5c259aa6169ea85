include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
tool_path(broken "${FIXTURES}/broken-skins")
use_fresh_store()

expect_tool(EXIT 0 ARGS --skins ${examples} lint OUTPUT "^3 theme\\(s\\), 9 skin file\\(s\\), 0 finding\\(s\\)\n$")
expect_tool(EXIT 0 ARGS --skins ${examples} lint Graphite OUTPUT "^1 theme\\(s\\), 3 skin file\\(s\\), 0 finding")

# Each kind of fault, with its file and line; every finding is a line of its own.
set(common "\ncracked${SEP}common${SEP}skin.ini")
set(main "\ncracked${SEP}main${SEP}skin.ini")
expect_tool(EXIT 1 ARGS --skins ${broken} lint
  OUTPUT "^blank${SEP}common${SEP}skin.ini:2: Description is empty[^\n]*\\[description-empty\\]\n"
         "${common}:4: \\[Colors\\] Accent = \"#12345G\" is not a colour[^\n]*\\[bad-colour\\]\n"
         "${common}:5: \\[Colors\\] Text = \"rgb\\(300,0,0\\)\" is not a colour[^\n]*\\[bad-colour\\]\n"
         "${common}:6: \\[Colors\\] Accent repeats the key at line 4 \\[repeated-key\\]\n"
         "${common}:7: \\[Colors\\] accent differs only in case from \"Accent\" at line 4 \\[key-case\\]\n"
         "${common}:8: section \\[colors\\] repeats the one at line 3[^\n]*\\[repeated-section\\]\n"
         "${common}:11: \\[Window\\] Logo = \"images.logo.png\" names a file that does not exist \\[missing-file\\]\n"
         "${main}:3: \\[Button\\] Image = \"images.missing.png\" names a file that does not exist \\[missing-file\\]\n"
         "${main}:4: \\[Button\\] Icon = \"[.][.].[.][.].outside.png\" leaves the theme folder \\[outside-theme\\]\n"
         "${main}:5: \\[Button\\] Back = [^\n]* names a file that does not exist \\[missing-file\\]\n"
         "${main}:6: \\[Button\\] TextColor = \"blue\" is not a colour[^\n]*\\[bad-colour\\]\n"
         "${main}:7: \\[Button\\] Fill = \"rgb\\(1,2\\)\" is not a colour[^\n]*\\[bad-colour\\]\n"
         "\nnameless${SEP}common${SEP}skin.ini:1: \\[Skin\\] has no Description[^\n]*\\[description-missing\\]\n"
         "\nverbose${SEP}common${SEP}skin.ini:2: Description is 280 units long; only the first 259 are read[^\n]*\n"
         "\n4 theme\\(s\\), 5 skin file\\(s\\), 14 finding\\(s\\)\n$"
  NO_OUTPUT "present.png" "Width")
# A theme that is listed is found by its display name; one that is not, by its folder name.
expect_tool(EXIT 1 ARGS --skins ${broken} lint Cracked OUTPUT "^cracked${SEP}common" "11 finding\\(s\\)\n$")
expect_tool(EXIT 1 ARGS --skins ${broken} --json lint nameless
  OUTPUT "\"line\": 1,\n *\"kind\": \"description-missing\"" "\"files\": 1")
expect_tool(EXIT 1 ARGS --skins ${broken} lint cracked --json
  OUTPUT "\"file\": \"cracked[/\\\\]+common[/\\\\]+skin.ini\",\n *\"line\": 8,\n *\"kind\": \"repeated-section\"")
expect_tool(EXIT 2 ARGS --skins ${broken} lint Nope ERROR "^veneerkit: no theme and no theme folder is named \"Nope\"")
expect_tool(EXIT 2 ARGS --skins ${broken} lint ..${SEP}x ERROR "^veneerkit: no theme and no theme folder")
