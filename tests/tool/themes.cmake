include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
tool_path(unicode "${FIXTURES}/unicode-skins")

use_fresh_store()
# With nothing stored, "Default" is selected; the catalogue lists by display name.
expect_tool(EXIT 0 ARGS --skins ${examples} themes
  OUTPUT "^\\* Default\t[^\n]*${SEP}default\n  Graphite\t[^\n]*${SEP}graphite\n  Ocean\t[^\n]*${SEP}ocean\n$")
expect_tool(EXIT 0 ARGS --skins ${examples} current OUTPUT "^Default\t[^\n]*${SEP}default\n$")
# Without --skins the tool reads "skins" beside itself, where the build copies the examples.
expect_tool(EXIT 0 ARGS themes OUTPUT "tools${SEP}veneerkit${SEP}skins${SEP}graphite\n")

expect_tool(EXIT 0 ARGS --skins ${examples} use Ocean OUTPUT "^selected Ocean\n$")
expect_tool(EXIT 0 ARGS themes --skins ${examples} OUTPUT "\n\\* Ocean\t" NO_OUTPUT "\\* Default")
expect_tool(EXIT 0 ARGS --json --skins ${examples} themes
  OUTPUT "\"name\": \"Ocean\",\n *\"folder\": \"[^\"]*ocean\",\n *\"selected\": true"
         "\"name\": \"Default\",\n *\"folder\": \"[^\"]*default\",\n *\"selected\": false")
expect_tool(EXIT 0 ARGS --skins ${examples} current --json
  OUTPUT "\"stored\": \"Ocean\"" "\"installed\": true" "\"theme\": \"Ocean\"")

# An unknown name is refused unless forced; a forced one falls back to the first theme.
expect_tool(EXIT 2 ARGS --skins ${examples} use Nope
  ERROR "^veneerkit: no installed theme is named \"Nope\" \\(installed: Default, Graphite, Ocean")
expect_tool(EXIT 0 ARGS --skins ${examples} use Nope --force OUTPUT "^selected Nope\n$")
expect_tool(EXIT 0 ARGS --skins ${examples} current
  OUTPUT "^Default\t[^\n]*default\t\\(stored \"Nope\" is not installed\\)\n$")

# Non-ASCII names pass through the arguments, the store and the console unchanged.
expect_tool(EXIT 0 ARGS --skins ${unicode} use "Café" OUTPUT "^selected Café\n$")
expect_tool(EXIT 0 ARGS --skins ${unicode} themes OUTPUT "^\\* Café\t[^\n]*cafe\n$")
expect_tool(EXIT 0 ARGS --skins ${unicode} get main Menu Label OUTPUT "^Crème brûlée\n$")

# A store folder that is a file cannot be written.
file(WRITE "${STORE}/not-a-folder" "")
set(ENV{ORVEXA_HOME} "${PATH_PREFIX}${STORE}/not-a-folder")
expect_tool(EXIT 1 ARGS --skins ${examples} use Ocean ERROR "^veneerkit: the settings store did not take \"Ocean\"")
