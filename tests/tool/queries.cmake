include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
use_fresh_store()
expect_tool(EXIT 0 ARGS --skins ${examples} use Graphite)
set(skins --skins ${examples})

# get: the module's value, the common section's, the key alone; an empty value counts as missing.
expect_tool(EXIT 0 ARGS ${skins} get main MainWindow Title OUTPUT "^Graphite Demo\n$")
expect_tool(EXIT 0 ARGS ${skins} get main mainwindow WIDTH OUTPUT "^800\n$")
expect_tool(EXIT 1 ARGS ${skins} get main Colors Accent ERROR "^veneerkit: no value for main \\[Colors\\] Accent\n$")
expect_tool(EXIT 0 ARGS ${skins} get main Colors Accent --common OUTPUT "^rgb\\(255,140,0\\)\n$")
expect_tool(EXIT 0 ARGS ${skins} --json get main Toolbar FontSize --common
  OUTPUT "\"value\": \"10\"" "\"source\": \"key alone\"")
expect_tool(EXIT 1 ARGS ${skins} get main Toolbar FontName)
expect_tool(EXIT 0 ARGS ${skins} get main Toolbar FontName --common --json
  OUTPUT "\"value\": \"Consolas\"" "\"source\": \"key alone\"")
expect_tool(EXIT 0 ARGS ${skins} get main Window CornerRadius --common --json
  OUTPUT "\"value\": \"4\"" "\"source\": \"common\"")
# An inline comment is not part of the value.
expect_tool(EXIT 0 ARGS ${skins} get editor Editor Width OUTPUT "^800\n$")

# keys: lower-cased, sorted; the common section's when the module has none of that name.
expect_tool(EXIT 0 ARGS ${skins} keys main Button OUTPUT "^hovercolor\nimage\npadding\ntextcolor\n$")
expect_tool(EXIT 0 ARGS ${skins} keys main Fonts OUTPUT "^fontname\nfontsize\n$")
expect_tool(EXIT 0 ARGS ${skins} keys main Button --json OUTPUT "\"keys\": .\n *\"hovercolor\",")
expect_tool(EXIT 1 ARGS ${skins} keys main Nowhere ERROR "^veneerkit: no keys in main \\[Nowhere\\]")

# file: the full path of an existing file in the folder of the file that gave the value.
expect_tool(EXIT 0 ARGS ${skins} file main Button Image
  OUTPUT "^[^\n]*${SEP}graphite${SEP}main${SEP}images${SEP}button.png\n$")
expect_tool(EXIT 0 ARGS ${skins} file main Window Logo --common
  OUTPUT "^[^\n]*${SEP}graphite${SEP}common${SEP}images${SEP}logo.png\n$")
expect_tool(EXIT 0 ARGS ${skins} file editor Editor Gutter --json
  OUTPUT "\"value\": \"images\\\\\\\\gutter.png\"" "\"path\": \"[^\"]*gutter.png\"")
expect_tool(EXIT 1 ARGS ${skins} file main MainWindow Title ERROR "names no existing file inside the theme")
expect_tool(EXIT 1 ARGS ${skins} file main Window Logo ERROR "^veneerkit: no value for main \\[Window\\] Logo")

# int: the leading decimal number.
expect_tool(EXIT 0 ARGS ${skins} int editor Caret BlinkMs OUTPUT "^530\n$" ERROR "^$")
# A text that is no whole number still gets the library's answer, with a warning on stderr; the
# exit status stays 0, as the answer is the library's.
expect_tool(EXIT 0 ARGS ${skins} int main MainWindow Title OUTPUT "^0\n$"
  ERROR "^veneerkit: warning: main \\[MainWindow\\] Title = \"Graphite Demo\" is not a whole number; the library reads the decimal digits it begins with[^\n]*\n$")
expect_tool(EXIT 0 ARGS ${skins} --json int editor Editor LineNumbers OUTPUT "\"integer\": 166"
  ERROR "^veneerkit: warning: editor \\[Editor\\] LineNumbers = \"166,166,166\" is not a whole number")
expect_tool(EXIT 0 ARGS ${skins} int main Toolbar FontSize --common --json OUTPUT "\"integer\": 10")
expect_tool(EXIT 1 ARGS ${skins} int main MainWindow Depth)

# rect: the four keys, 0 for one that is missing.
expect_tool(EXIT 0 ARGS ${skins} rect main MainWindow OUTPUT "^Left=100 Top=80 Width=800 Height=600\n$"
  ERROR "^$")
expect_tool(EXIT 0 ARGS ${skins} rect editor Editor --json
  OUTPUT "\"left\": 0,\n *\"top\": 32,\n *\"width\": 800,\n *\"height\": 540")
expect_tool(EXIT 1 ARGS ${skins} rect main Button ERROR "^veneerkit: no Left, Top, Width or Height")

# color: both text forms; the value keeps red in the low byte.
expect_tool(EXIT 0 ARGS ${skins} color main Button TextColor OUTPUT "^14737632 #E0E0E0\n$" ERROR "^$")
expect_tool(EXIT 0 ARGS ${skins} color main MainWindow Title OUTPUT "^[0-9]+ #[0-9A-F]+\n$"
  ERROR "^veneerkit: warning: main \\[MainWindow\\] Title = \"Graphite Demo\" is not a colour the library reads as written; it reads #RRGGBB, or r,g,b with numbers 0-255\n$")
expect_tool(EXIT 0 ARGS ${skins} color main Button HoverColor OUTPUT "^5263440 #505050\n$")
expect_tool(EXIT 0 ARGS ${skins} color main Colors Accent --common OUTPUT "^36095 #FF8C00\n$")
expect_tool(EXIT 0 ARGS ${skins} color editor Editor LineNumbers --json
  OUTPUT "\"value\": \"166,166,166\"" "\"color\": 10921638" "\"hex\": \"#A6A6A6\"")
expect_tool(EXIT 1 ARGS ${skins} color main Button Shadow)

# A module without a skin file of its own.
expect_tool(EXIT 1 ARGS ${skins} get nomodule Button Image
  ERROR "^veneerkit: theme \"Graphite\" has no skin file for module \"nomodule\"")

# rect warns once for the edges that are no whole numbers, and answers as the library does.
file(WRITE "${STORE}/skins/box/common/skin.ini" "[Skin]\nDescription=Box\n")
file(WRITE "${STORE}/skins/box/main/skin.ini" "[Box]\nLeft=1\nWidth=32px\nHeight=x\n")
tool_path(box "${STORE}/skins")
expect_tool(EXIT 0 ARGS --skins ${box} rect main Box OUTPUT "^Left=1 Top=0 Width=32 Height=0\n$"
  ERROR "^veneerkit: warning: main \\[Box\\] Width = \"32px\", Height = \"x\": not a whole number; the rectangle query reads Left, Top, Width and Height as whole numbers[^\n]*\n$")

# --theme reads the named theme, by display name or folder name, and leaves the selection alone:
# an author asks about the theme being edited while hosts go on with Graphite.
expect_tool(EXIT 0 ARGS ${skins} get main MainWindow Title --theme Ocean OUTPUT "^Ocean Demo\n$")
expect_tool(EXIT 0 ARGS ${skins} get main MainWindow Title --theme default OUTPUT "^Default Demo\n$")
expect_tool(EXIT 0 ARGS ${skins} file main Button Image --theme ocean
  OUTPUT "^[^\n]*${SEP}ocean${SEP}main${SEP}images${SEP}button.png\n$")
expect_tool(EXIT 0 ARGS ${skins} color main Button TextColor --theme Ocean OUTPUT "^[0-9]+ #[0-9A-F]+\n$")
expect_tool(EXIT 0 ARGS ${skins} int editor Caret BlinkMs --theme Ocean OUTPUT "^[0-9]+\n$")
expect_tool(EXIT 0 ARGS ${skins} rect main MainWindow --theme Ocean OUTPUT "^Left=[0-9]+ Top=")
expect_tool(EXIT 0 ARGS ${skins} keys main Button --theme Ocean OUTPUT "^hovercolor\n")
expect_tool(EXIT 0 ARGS ${skins} --json dump main --theme ocean OUTPUT "\"theme\": \"Ocean\"")
expect_tool(EXIT 2 ARGS ${skins} get main MainWindow Title --theme Nowhere
  ERROR "^veneerkit: no theme and no theme folder is named \"Nowhere\"")
expect_tool(EXIT 0 ARGS ${skins} get main MainWindow Title OUTPUT "^Graphite Demo\n$")
expect_tool(EXIT 0 ARGS ${skins} current OUTPUT "Graphite")

# use takes a folder name too, and stores the display name the catalogue lists it under.
expect_tool(EXIT 0 ARGS ${skins} use ocean)
expect_tool(EXIT 0 ARGS ${skins} get main MainWindow Title OUTPUT "^Ocean Demo\n$")
expect_tool(EXIT 0 ARGS ${skins} use Graphite)
