include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
use_fresh_store()

# Bad command lines: status 2 and one line on stderr, nothing on stdout.
foreach(arguments IN ITEMS
    " " "bogus" "get" "get|main|Button" "get|main|Button|Image|extra" "rect|main" "use" "dump"
    "keys|main|Button|--common" "--skins" "themes|--nosuch" "preview")
  string(REPLACE "|" ";" arguments "${arguments}")
  string(STRIP "${arguments}" arguments)
  expect_tool(EXIT 2 ARGS ${arguments} ERROR "^veneerkit: [^\n]+\n$" NO_OUTPUT ".")
endforeach()
expect_tool(EXIT 2 ARGS --skins ${examples}/missing themes
  ERROR "^veneerkit: cannot read the skins folder \"[^\n]*missing[/\\\\]?\"\n$")
expect_tool(EXIT 2 ARGS --skins ${examples}/default/common/skin.ini themes ERROR "^veneerkit: cannot read the skins folder")

# Help for the tool and for each subcommand.
expect_tool(EXIT 0 ARGS --help OUTPUT "Usage: [^\n]*veneerkit" "\n  themes " "\n  lint " "\n  schema " "--format")
foreach(command IN ITEMS themes current use get keys file int rect color dump lint preview schema)
  expect_tool(EXIT 0 ARGS ${command} --help OUTPUT "Usage: veneerkit ${command}")
endforeach()
