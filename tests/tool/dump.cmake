include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
use_fresh_store()
expect_tool(EXIT 0 ARGS --skins ${examples} use Ocean)

expect_tool(EXIT 0 ARGS --skins ${examples} dump main
  OUTPUT "^theme \"Ocean\" in [^\n]*ocean${SEP}\n"
         "\nmodule file: [^\n]*ocean${SEP}main${SEP}skin.ini\n"
         "\ncommon file: [^\n]*ocean${SEP}common${SEP}skin.ini\n"
         "\n\\[button\\]\n  hovercolor = rgb\\(120,190,220\\)\t\\(module\\)\n"
         "\n\\[colors\\]\n  accent = rgb\\(0,105,148\\)\t\\(common\\)\n"
         "\n  fontname = Segoe UI\t\\(key alone\\)\n  height = 32\t\\(module\\)\n"
         "\n  width = 820\t\\(module\\)\n"
         "\n\\[\\*\\] [^\n]*\n  accent = rgb\\(0,105,148\\)\t\\(key alone\\)\n"
  NO_OUTPUT "\\[editor\\]")
expect_tool(EXIT 0 ARGS --skins ${examples} --json dump editor
  OUTPUT "\"theme\": \"Ocean\""
         "\"name\": \"caret\",\n *\"keys\": .\n *{\n *\"key\": \"blinkms\",\n *\"value\": \"530\",\n *\"source\": \"module\",\n *\"file\": \"[^\"]*editor[/\\\\]+skin.ini\""
         "\"key\": \"fontsize\",\n *\"value\": \"10\",\n *\"source\": \"common\",\n *\"file\": \"[^\"]*common[/\\\\]+skin.ini\""
         "\"anySection\": .")
expect_tool(EXIT 1 ARGS --skins ${examples} dump nomodule ERROR "^veneerkit: theme \"Ocean\" has no skin file")
