# The preview pages as a browser makes them after load: Chromium renders each page headless and
# prints its DOM, which is checked for the swatches, images and boxes that an example theme must
# show, and for what a hostile theme must not achieve.
#
#   cmake -DTOOL=... -DCHROMIUM=... -DEXAMPLES=... -DWORK=folder -P preview_browser.cmake

if(NOT CHROMIUM)
  # tests/run-all.sh installs it, so there a missing browser is a fault.
  if(DEFINED ENV{VENEERKIT_REQUIRE_BROWSER})
    message(FATAL_ERROR "preview_browser: chromium is not installed")
  endif()
  message("preview_browser skipped: chromium is not installed")
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/store" "${WORK}/home")
set(ENV{ORVEXA_HOME} "${WORK}/store")
# Chromium keeps crash reports under the home folder whatever its profile folder.
set(ENV{HOME} "${WORK}/home")

execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
set(sandbox "")
if(user STREQUAL "0")
  # The sandbox refuses to start as root.
  set(sandbox --no-sandbox)
endif()

function(write_page out)
  execute_process(COMMAND ${TOOL} ${ARGN} -o ${out} RESULT_VARIABLE status ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "veneerkit ${ARGN}: exit status ${status}: ${error}")
  endif()
endfunction()

# The DOM of page after load, from a profile of its own that never reaches the network.
function(render_dom out page)
  file(REMOVE_RECURSE "${WORK}/profile")
  execute_process(
    COMMAND ${CHROMIUM} --headless ${sandbox} --disable-gpu --no-first-run --disable-background-networking
            --disable-component-update --disable-sync --user-data-dir=${WORK}/profile --dump-dom file://${page}
    RESULT_VARIABLE status OUTPUT_VARIABLE dom ERROR_VARIABLE noise TIMEOUT 120)
  if(NOT status EQUAL 0 OR NOT dom MATCHES "</html>")
    message(FATAL_ERROR "chromium could not render ${page} (status ${status}): ${noise}")
  endif()
  set(${out} "${dom}" PARENT_SCOPE)
endfunction()

function(expect_matches name text)
  foreach(pattern IN LISTS ARGN)
    if(NOT text MATCHES "${pattern}")
      message(SEND_ERROR "${name} does not match \"${pattern}\"")
    endif()
  endforeach()
endfunction()

function(expect_no_match name text)
  foreach(pattern IN LISTS ARGN)
    if(text MATCHES "${pattern}")
      message(SEND_ERROR "${name} matches \"${pattern}\": \"${CMAKE_MATCH_0}\"")
    endif()
  endforeach()
endfunction()

function(expect_count name text pattern expected)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL expected)
    message(SEND_ERROR "${name}: ${count} match(es) of \"${pattern}\", expected ${expected}")
  endif()
endfunction()

# The example theme selected when nothing is stored: Default.
write_page(${WORK}/default.html --skins ${EXAMPLES} preview)
render_dom(dom ${WORK}/default.html)
set(swatch "</code><svg class=\"swatch\"[^>]*><rect[^>]* fill=")
expect_matches("Default page" "${dom}"
  # The filter script ran, so the policy let the page's own script through.
  "<input class=\"filter\" type=\"search\" placeholder=\"Filter keys and values\" aria-label=\"Filter keys and values\">"
  "<th class=\"key\"><span class=\"name\">Accent</span></th><td class=\"value\"><div class=\"shown\"><code>rgb\\(0,120,215\\)${swatch}\"#0078D7\""
  "<th class=\"key\"><span class=\"name\">HoverColor</span></th><td class=\"value\"><div class=\"shown\"><code>rgb\\(173,214,255\\)${swatch}\"#ADD6FF\""
  "<th class=\"key\"><span class=\"name\">LineNumbers</span></th><td class=\"value\"><div class=\"shown\"><code>109,109,109${swatch}\"#6D6D6D\""
  "<th class=\"key\"><span class=\"name\">Background</span></th><td class=\"value\"><div class=\"shown\"><code>240,240,240${swatch}\"#F0F0F0\""
  # The main window at its place; the toolbar inside it, at the window's origin.
  "<rect x=\"100\" y=\"80\" width=\"800\" height=\"600\" fill=\"#FFFFFF\"[^>]* data-section=\"MainWindow\">"
  "<rect x=\"100\" y=\"80\" width=\"800\" height=\"32\" fill=\"#F0F0F0\"[^>]* data-section=\"Toolbar\">"
  "<rect x=\"0\" y=\"32\" width=\"800\" height=\"540\" fill=\"#FFFFFF\"[^>]* data-section=\"Editor\">")
# Each key's image drawn from the page's image store, where each file's bytes are once: the
# Logo in the common part (the modules link to it), main's two uses of its button image, and the
# drawn window's icon, four buttons and gutter.
expect_count("Default page" "${dom}" "<use href=\"#image-[0-9]+\">" 11)
expect_count("Default page" "${dom}" "<image id=\"image-[0-9]+\"[^>]* href=\"data:image/png" 4)

# A hostile theme: markup, script, style and URLs in every kind of theme text, and files outside
# the theme reached by value, by a linked file and by a linked folder.
set(skins ${WORK}/hostile-skins)
set(theme ${skins}/hostile)
file(MAKE_DIRECTORY ${theme}/common ${theme}/main/images ${WORK}/elsewhere)
# Outside the theme, with a size that no image inside has.
file(COPY_FILE ${EXAMPLES}/default/common/images/logo.png ${WORK}/outside.png)
file(COPY_FILE ${EXAMPLES}/default/common/images/logo.png ${WORK}/elsewhere/secret.png)
file(COPY_FILE ${EXAMPLES}/default/editor/images/gutter.png ${theme}/main/images/inside.png)
file(CREATE_LINK ${WORK}/outside.png ${theme}/main/images/linked.png SYMBOLIC)
file(CREATE_LINK ${WORK}/elsewhere ${theme}/main/elsewhere SYMBOLIC)
file(WRITE ${theme}/main/images/fake.png "<script>document.documentElement.setAttribute('data-pwned','fake')</script>")
file(WRITE ${theme}/main/images/drawing.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" onload=\"document.documentElement.setAttribute('data-pwned','svg')\"/>")
set(pwn "document.documentElement.setAttribute('data-pwned'")
file(WRITE ${theme}/common/skin.ini "[Skin]
Description=Hostile <script>${pwn},'description')</script>
Author=\"><img src=x onerror=\"${pwn},'author')\">
Notes=</style><style>body{display:none}</style><a href=\"javascript:${pwn},'notes')\">x</a>
[<b>Colors</b>]
Accent=#FF0000\"><script>${pwn},'accent')</script>
BorderColor=red</style><script>${pwn},'border')</script>
<i>Key</i>=<svg onload=\"${pwn},'key')\"></svg>
Logo=..\\..\\outside.png
")
file(WRITE ${theme}/main/skin.ini "[<em>Window</em>]
Left=0
Top=0
Width=400
Height=300
Title=<iframe src=\"javascript:${pwn},'title')\"></iframe>
[<img src=x onerror=alert(1)>]
Left=10
Top=10
Width=100
Height=50
Background=rgb(1,2,3)\"/><script>${pwn},'box')</script>
Image=images\\inside.png
Icon=..\\..\\..\\outside.png
Linked=images\\linked.png
Secret=elsewhere\\secret.png
Fake=images\\fake.png
Drawing=images\\drawing.svg
Link=javascript:alert(1)//x.png
")
# A module folder named with markup.
file(WRITE "${theme}/<u>module<u>/skin.ini" "[Panel]\nText=#000000\n")
write_page(${WORK}/hostile.html --skins ${skins} preview hostile)
write_page(${WORK}/hostile-all.html --skins ${skins} preview --all)
# A start tag up to its next attribute; the serializer quotes every attribute value.
set(tag_attributes "<[a-zA-Z]+( [-a-zA-Z:]+=\"[^\"]*\")*")
set(page_tags <html <head <meta <title <style <body <main <header <nav <section <article <div <span <h1 <h2
  <h3 <p <dl <dt <dd <ol <ul <li <a <br <input <label <code <table <thead <tbody <tr <th <td <figure
  <figcaption <details <summary <svg <g <rect <text <tspan <defs <image <use <script)
# The page's own image store, whose links can only be base64 data: URIs of images.
set(image_store_entry "<image id=\"image-[0-9]+\" width=\"[0-9]+\" height=\"[0-9]+\" preserveAspectRatio=\"none\" href=\"data:image/(png|jpeg|gif|bmp);base64,[A-Za-z0-9+/=]*\">")
foreach(page IN ITEMS hostile hostile-all)
  file(READ ${WORK}/${page}.html raw)
  render_dom(dom ${WORK}/${page}.html)
  foreach(text IN ITEMS raw dom)
    set(name "${page} page (${text})")
    string(REGEX REPLACE "${image_store_entry}" "<image>" ${text} "${${text}}")
    # Nothing ran, and no theme text became an element, an event handler or a link: text has its
    # "<" escaped, and a value its quotes, so a tag with its attributes is told apart from text.
    expect_no_match("${name}" "${${text}}" "data-pwned=\"" "8 × 8 px"
      "${tag_attributes} on[a-z]+=" "${tag_attributes} (src|href)=\"(javascript|x\")" "${tag_attributes} href=\"[^#]")
    string(REGEX MATCHALL "<[a-zA-Z][a-zA-Z0-9]*" tags "${${text}}")
    list(REMOVE_DUPLICATES tags)
    list(REMOVE_ITEM tags ${page_tags})
    if(tags)
      message(SEND_ERROR "${name} has elements the page never makes: ${tags}")
    endif()
    # The filter script and the script that lays out the drawn window.
    expect_count("${name}" "${${text}}" "<script" 2)
    expect_count("${name}" "${${text}}" "<style" 1)
    # Only the image inside the theme is embedded.
    expect_count("${name}" "${${text}}" "<image" 1)
    expect_count("${name}" "${${text}}" "<use href=\"#image-0\">" 1)
  endforeach()
endforeach()
file(READ ${WORK}/hostile.html raw)
expect_matches("hostile page" "${raw}"
  "<h1>Hostile &lt;script&gt;document.documentElement.setAttribute\\(&#39;data-pwned&#39;,&#39;description&#39;\\)&lt;/script&gt;</h1>"
  "<h3 class=\"group-name\">\\[&lt;b&gt;Colors&lt;/b&gt;\\]</h3>"
  "<h2>&lt;u&gt;module&lt;u&gt;</h2>"
  "data-section=\"&lt;img src=x onerror=alert\\(1\\)&gt;\""
  "<th class=\"key\"><span class=\"name\">Icon</span></th>[^\n]*not shown: the value leaves the theme folder"
  "<th class=\"key\"><span class=\"name\">Linked</span></th>[^\n]*not shown: a link leads outside the theme folder"
  "<th class=\"key\"><span class=\"name\">Secret</span></th>[^\n]*not shown: a link leads outside the theme folder"
  "<th class=\"key\"><span class=\"name\">Fake</span></th>[^\n]*not shown: not a PNG, JPEG, GIF or BMP file"
  "<th class=\"key\"><span class=\"name\">Drawing</span></th>[^\n]*not shown: not a PNG, JPEG, GIF or BMP file"
  "<th class=\"key\"><span class=\"name\">Image</span></th>[^\n]*1 × 4 px, PNG")
