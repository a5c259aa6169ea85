# lint --fix on a theme holding each mistake it can fix: the diff a dry run shows, the files it
# leaves as they were, SARIF with the fixes (checked by the SARIF maintainers' validator when
# SARIF_MULTITOOL names it), and a fix that leaves a clean lint and every other byte.
include(${CMAKE_CURRENT_LIST_DIR}/run_tool.cmake)
use_fresh_store()
set(work "${STORE}-skins")
file(REMOVE_RECURSE "${work}")
file(COPY "${FIXTURES}/fixable-skins/" DESTINATION "${work}")
tool_path(skins "${work}")
set(theme "${work}/fixable")

function(expect_bytes file expected)
  file(READ "${theme}/${file}" hex HEX)
  if(NOT hex STREQUAL "${expected}")
    message(SEND_ERROR "${file}: ${hex}, expected ${expected}")
  endif()
endfunction()
file(READ "${FIXTURES}/fixable-skins/fixable/main/skin.ini" main_hex HEX)
file(READ "${FIXTURES}/fixable-skins/fixable/editor/skin.ini" editor_hex HEX)

expect_tool(EXIT 0 ARGS --skins ${skins} lint --fix --dry-run
  OUTPUT "^# fixable/common/skin.ini: line 4: save the file as UTF-8 with a byte order mark\n"
         "--- a/fixable/editor/skin.ini\n\\+\\+\\+ b/fixable/editor/skin.ini\n@@ -1,3 \\+1,3 @@\n \\[Editor\\]\n Background=#FFFFFF\n-Text=#00F\n\\+Text=#0000FF\n"
         "# fixable/main/skin.ini: line 1: add a UTF-16 \\(little-endian\\) byte order mark\n$"
  ERROR "warning: 2 more fix\\(es\\) wait for these changes")
expect_tool(EXIT 2 ARGS --skins ${skins} lint --dry-run ERROR "--dry-run requires --fix")
expect_bytes(main/skin.ini "${main_hex}")
expect_bytes(editor/skin.ini "${editor_hex}")

# Each fix as a replacement of its span, or of no bytes at the start for a byte order mark.
execute_process(COMMAND ${EMULATOR} ${TOOL} --skins ${skins} --format sarif lint Fixable
  TIMEOUT 300 RESULT_VARIABLE status OUTPUT_VARIABLE sarif)
if(NOT status EQUAL 1)
  message(SEND_ERROR "lint --format sarif: exit status ${status}, expected 1")
endif()
# The findings: common's mark, its two colours, editor's colour, main's mark. The contrast of
# common's colours is no finding: the host falls back to them only because main's file, read
# without its mark, hides the colours main sets, so the mark's finding settles it.
set(change fixes 0 artifactChanges 0)
expect_json(non-ascii-without-bom runs 0 results 0 ruleId)
expect_json("77u/" runs 0 results 0 ${change} replacements 0 insertedContent binary)
expect_json(0 runs 0 results 0 ${change} replacements 0 deletedRegion byteLength)
expect_json(bad-colour runs 0 results 1 ruleId)
expect_json(10 runs 0 results 1 locations 0 physicalLocation region endColumn)
expect_json("#111111" runs 0 results 1 ${change} replacements 0 insertedContent text)
expect_json(6 runs 0 results 1 ${change} replacements 0 deletedRegion startColumn)
expect_json(10 runs 0 results 1 ${change} replacements 0 deletedRegion endColumn)
expect_json(bad-colour runs 0 results 2 ruleId)
expect_json(28 runs 0 results 2 locations 0 physicalLocation region endColumn)
expect_json(utf16-without-bom runs 0 results 4 ruleId)
string(JSON settles GET "${sarif}" runs 0 results 4 message text)
if(NOT settles MATCHES "fixing this also settles 1 finding it causes")
  message(SEND_ERROR "SARIF: main's mark does not settle the contrast: ${settles}")
endif()
expect_json("//4=" runs 0 results 4 ${change} replacements 0 insertedContent binary)
string(JSON uri GET "${sarif}" runs 0 results 1 locations 0 physicalLocation artifactLocation uri)
expect_json("${uri}" runs 0 results 1 ${change} artifactLocation uri)

if(SARIF_MULTITOOL AND EXISTS "${SARIF_MULTITOOL}")
  file(WRITE "${work}.sarif" "${sarif}")
  execute_process(COMMAND "${SARIF_MULTITOOL}" validate "${work}.sarif"
    TIMEOUT 300 RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  # It reports what fails the standard's schema or rules as errors, and exits 0 all the same.
  if(NOT status EQUAL 0 OR report MATCHES ": error [A-Z]+[0-9]+:" OR
     NOT report MATCHES "Analysis completed successfully")
    message(SEND_ERROR "the SARIF validator refuses lint's output (status ${status}):\n${report}")
  endif()
elseif("$ENV{VENEERKIT_REQUIRE_SARIF_VALIDATOR}")
  message(SEND_ERROR "the SARIF validator is not at ${SARIF_MULTITOOL}")
else()
  message("SARIF validator not installed (tests/run-all.sh installs it with npm): not run")
endif()

expect_tool(EXIT 0 ARGS --skins ${skins} lint --fix
  OUTPUT "1 theme\\(s\\), 3 skin file\\(s\\), 0 finding\\(s\\)"
  ERROR "veneerkit: fixed fixable${SEP}common${SEP}skin.ini line 4: save the file as UTF-8 with a byte order mark\n"
        "veneerkit: fixed fixable${SEP}common${SEP}skin.ini line 6: write #111111\n"
        "veneerkit: fixed fixable${SEP}main${SEP}skin.ini line 4: write #222222\n")
string(CONCAT expected "; Mistakes lint --fix mends, each as an author makes it.\r\n[Skin]\r\n"
       "Description=Fixable\r\nAuthor=Zoë\r\n[Colors]\r\nText=#111111\r\nBackground=#FFFFFF\r\n")
string(HEX "${expected}" expected)
expect_bytes(common/skin.ini "efbbbf${expected}")
# The UTF-16 file keeps its bytes after its new mark, but for the colours.
file(READ "${theme}/main/skin.ini" main_after HEX)
string(SUBSTRING "${main_after}" 0 12 start)
if(NOT start STREQUAL "fffe3b002000")
  message(SEND_ERROR "main/skin.ini starts ${start}, expected the mark and \"; \"")
endif()
expect_tool(EXIT 0 ARGS --skins ${skins} lint --fix ERROR "^$" OUTPUT "0 finding\\(s\\)")
