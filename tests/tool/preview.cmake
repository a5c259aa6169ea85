include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
tool_path(examples "${EXAMPLES}")
tool_path(broken "${FIXTURES}/broken-skins")
use_fresh_store()
set(pages "${STORE}/pages")
file(MAKE_DIRECTORY "${pages}")
tool_path(out "${pages}")

# expect_page(FILE name [CONTAINS regex...] [IMAGES shown distinct]): the page the tool wrote,
# which shows images that many times, drawn from that many distinct embedded files.
function(expect_page name)
  cmake_parse_arguments(ARG "" "" "CONTAINS;IMAGES" ${ARGN})
  file(READ "${pages}/${name}" page)
  foreach(pattern IN LISTS ARG_CONTAINS)
    if(NOT page MATCHES "${pattern}")
      message(SEND_ERROR "${name} does not match \"${pattern}\"")
    endif()
  endforeach()
  if(DEFINED ARG_IMAGES)
    list(GET ARG_IMAGES 0 expected_shown)
    list(GET ARG_IMAGES 1 expected_distinct)
    string(REGEX MATCHALL "<use href=\"#image-[0-9]+\">" shown "${page}")
    # Up to the ";" of the data: URI, which would split a CMake list.
    string(REGEX MATCHALL "<image id=\"image-[0-9]+\"[^>]* href=\"data:image/png" embedded "${page}")
    string(REGEX MATCHALL "data:image" uris "${page}")
    list(LENGTH shown shown)
    list(LENGTH embedded embedded)
    list(LENGTH uris uris)
    if(NOT shown EQUAL expected_shown OR NOT embedded EQUAL expected_distinct OR NOT uris EQUAL embedded)
      message(SEND_ERROR "${name} shows ${shown} image(s) from ${embedded} embedded (${uris} data: URIs), "
                         "expected ${expected_shown} from ${expected_distinct}")
    endif()
  endif()
endfunction()

# The selected theme when none is named; a theme by display name; a folder that is not listed.
expect_tool(EXIT 0 ARGS --skins ${examples} preview -o ${out}/default.html OUTPUT "^wrote [^\n]*default.html\n$")
# main's three images, editor's gutter and the common part's Logo (the modules and the key-alone
# card link to it); the drawn window's icon, four button images and gutter.
# The window is the frame's size, its parts where the theme's rectangles and colours put them.
expect_page(default.html IMAGES 11 4
  CONTAINS "^<!DOCTYPE html>" "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:;"
           "<h1>Default</h1>" "no findings</span> in 3 skin files"
           "<h2>common</h2>.*<h2>editor</h2>.*<h2>main</h2>"
           "<th class=\"key\"><span class=\"name\">Accent</span></th><td class=\"value\"><div class=\"shown\"><code>rgb\\(0,120,215\\)</code><svg class=\"swatch\"[^>]*><rect[^>]* fill=\"#0078D7\""
           "8 × 8 px, PNG"
           "<svg class=\"host\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\""
           "<g class=\"toolbar\" id=\"host-toolbar\" data-left=\"0\" data-top=\"0\" data-button-height=\"28\" data-image-width=\"16\"[^>]*><rect x=\"0\" y=\"0\" width=\"800\" height=\"32\" fill=\"#F0F0F0\">"
           "<g class=\"button\" id=\"host-button-0\"><rect class=\"hover\" y=\"2\" height=\"28\" fill=\"#ADD6FF\">"
           "<text class=\"status-text\" fill=\"#[0-9A-F]+\">Theme Default: main and editor loaded</text>")
expect_tool(EXIT 0 ARGS --skins ${examples} --json preview Graphite --output ${out}/graphite.html
  OUTPUT "\"output\": \"[^\"]*graphite.html\"")
expect_page(graphite.html CONTAINS "<title>Theme preview: Graphite</title>" "fill=\"#FF8C00\"")
expect_tool(EXIT 0 ARGS --skins ${broken} preview nameless -o ${out}/nameless.html)
expect_page(nameless.html CONTAINS "<h1>nameless</h1>" "not listed" "description-missing")
expect_tool(EXIT 0 ARGS --skins ${broken} preview Cracked -o ${out}/cracked.html)
# Every finding in the summary and at its key, with its severity and hint.
expect_page(cracked.html CONTAINS "14 findings</span> in 2 skin files"
  "no theme schema was found: names and kinds checked against what 3 other installed theme\\(s\\) set"
  "<li><span class=\"severity error\">error</span> <a href=\"#finding-[0-9]+\"><span class=\"mono\">cracked${SEP}common${SEP}skin.ini:4</span></a> \\[Colors\\] Accent = [^<]*<span class=\"dim\">\\[bad-colour\\]</span><div class=\"hint\">hint: write the colour as #RRGGBB or as r,g,b</div></li>"
  "<div class=\"finding\" id=\"finding-[0-9]+\"><span class=\"severity error\">error</span>"
  "<span class=\"severity warning\">warning</span>"
  "id=\"finding-[0-9]+\">[^\n]*cracked${SEP}main${SEP}skin.ini:4</span> \\[Button\\] Icon"
  "missing: no such file" "not shown: the value leaves the theme folder")

# Every theme side by side, and the mark where one lacks a key the others set.
expect_tool(EXIT 0 ARGS --skins ${examples} preview --all -o ${out}/all.html)
# Per theme: the Logo, the Gutter, the Icon, and the button image of two sections, which is one
# file; and its card's window: icon, four buttons, gutter.
expect_page(all.html IMAGES 33 12 CONTAINS
  "<dt>Worst contrast</dt><dd class=\"contrast\"><span class=\"clean\">[0-9]+\\.[0-9][0-9]:1</span> [a-z ]+ <span class=\"dim\">\\(\\[Editor\\] LineNumbers on "
  "<th class=\"theme\" scope=\"col\"><span class=\"theme-name\">Default</span>.*<span class=\"theme-name\">Graphite</span>.*<span class=\"theme-name\">Ocean</span>")
expect_tool(EXIT 0 ARGS --skins ${broken} preview --all -o ${out}/broken.html)
# A card for each theme, its findings counted by severity, before the table.
expect_page(broken.html CONTAINS "<td class=\"lacks\" data-theme=\"[^\"]+\">not set</td>"
  "^.*<section class=\"gallery\"><article class=\"theme-card\"><svg class=\"host\".*<table class=\"compare\">"
  "<dt>Lint</dt><dd><span class=\"severity error\">[0-9]+ errors?</span> <span class=\"severity warning\">[0-9]+ warnings?</span>"
  "<dt>Worst contrast</dt>")

expect_tool(EXIT 2 ARGS --skins ${examples} preview Nope -o ${out}/nope.html ERROR "^veneerkit: no theme and no theme folder")
expect_tool(EXIT 2 ARGS --skins ${examples} preview Default --all -o ${out}/both.html ERROR "excludes")
expect_tool(EXIT 1 ARGS --skins ${examples} preview -o ${out}/missing/folder/page.html ERROR "^veneerkit: cannot write")
