#!/usr/bin/env bash
# Looks at veneerkit-viewer.exe as a person does: on a virtual screen (Xvfb) under Wine, for each
# example theme, a screenshot must show the theme's colours where its rectangles put them (the
# toolbar, a button image, the editor pane, its selection, the status bar; the title and the icon
# Wine gives the X server); the Themes menu must
# switch the window to another theme; and a colour rewritten in a skin file must reach the screen
# (the time it took is printed). Command lines it cannot carry out are refused. With SHOTS_FOLDER, the window of each theme is saved there as viewer-<folder>.png.
# Usage: tests/viewer/viewer_screen_test.sh VIEWER.exe EXAMPLE_SKINS_FOLDER [SHOTS_FOLDER]
set -euo pipefail
viewer=$(realpath "${1:?usage: viewer_screen_test.sh VIEWER.exe SKINS [SHOTS_FOLDER]}")
examples=$(realpath "${2:?usage: viewer_screen_test.sh VIEWER.exe SKINS [SHOTS_FOLDER]}")
shots=${3:+$(realpath "$3")}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/support/work_folder.sh"
make_work_folder

xvfb_pid=
stop_screen() {
  # The viewers go with the Wine session, then the screen they were drawn on.
  remove_work_folder
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_screen EXIT

fail() {
  echo "viewer_screen_test: $*" >&2
  if [ -f "${shot:-}" ]; then
    cp "$shot" "${TMPDIR:-/tmp}/viewer_screen_test_failure.png"
    echo "the last screenshot is ${TMPDIR:-/tmp}/viewer_screen_test_failure.png" >&2
  fi
  exit 1
}

# Xvfb picks a free display itself and names it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
# Wine's desktop process takes the display it finds at the prefix's first start.
use_private_wine_prefix
mkdir -p "$work/store"
export ORVEXA_HOME="Z:$work/store"
themes=$work/skins
cp -r "$examples" "$themes"
skins="Z:$themes"
# What the copy of the skins beside the viewer (--skins) must leave out, and never wait on: a FIFO,
# a link to a folder outside and one to a file outside.
mkfifo "$work/skins/ocean/main/images/stall.png"
ln -s / "$work/skins/ocean/main/outside"
ln -s /etc/passwd "$work/skins/ocean/main/images/passwd.png"

# ini_value FILE SECTION KEY: the value, without a trailing "; comment", as the library reads it.
ini_value() {
  tr -d '\r' <"$1" | awk -v section="$2" -v key="$3" '
    /^[ \t]*\[/ { inside = (tolower($0) ~ "^[ \t]*\\[" tolower(section) "\\]") ; next }
    inside && !found && index($0, "=") {
      name = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
      if (tolower(name) != tolower(key)) next
      value = substr($0, index($0, "=") + 1); sub(/[ \t]+;.*$/, "", value)
      gsub(/^[ \t]+|[ \t]+$/, "", value); print value; found = 1
    }'
}

# The colour text ("#RRGGBB" or "r,g,b", inside "rgb(...)" or not) as RRGGBB.
hex_of() {
  local text=$1
  if [[ $text == *,* ]]; then
    local numbers
    IFS=, read -r -a numbers <<<"$(tr -cd '0-9,' <<<"$text")"
    printf '%02X%02X%02X\n' "${numbers[0]}" "${numbers[1]}" "${numbers[2]}"
  else
    tr -d '#' <<<"$text" | tr '[:lower:]' '[:upper:]'
  fi
}

# What the theme in folder says the window must show, as variables of the caller.
read_theme() {
  local folder=$themes/$1
  title=$(ini_value "$folder/main/skin.ini" MainWindow Title)
  toolbar_top=$(ini_value "$folder/main/skin.ini" Toolbar Top)
  toolbar_height=$(ini_value "$folder/main/skin.ini" Toolbar Height)
  toolbar_color=$(hex_of "$(ini_value "$folder/main/skin.ini" Toolbar Background)")
  padding=$(ini_value "$folder/main/skin.ini" Button Padding)
  hover_color=$(hex_of "$(ini_value "$folder/main/skin.ini" Button HoverColor)")
  editor_top=$(ini_value "$folder/editor/skin.ini" Editor Top)
  editor_color=$(hex_of "$(ini_value "$folder/editor/skin.ini" Editor Background)")
  selection_color=$(hex_of "$(ini_value "$folder/editor/skin.ini" Editor Selection)")
  status_color=$(hex_of "$(ini_value "$folder/common/skin.ini" Colors Background)")
  # The icon's colour at a point clear of its drawing.
  icon_color=$(convert "$folder/main/images/app.png" -format '%[hex:p{4,16}]' info:)
  icon_color=${icon_color:0:6}
  local image=$folder/main/images/button.png
  button_size=$(convert "$image" -format '%w' info:)
  button_color=$(convert "$image" -format "%[hex:p{$((button_size / 2)),$((button_size / 2))}]" info:)
  button_color=${button_color:0:6}
}

shot=$work/screen.png
take_shot() { import -window root "$shot"; }
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info:; }
# color_spread X Y WIDTH HEIGHT RRGGBB: "W H N", the size of the smallest box around the pixels of
# exactly that colour in the box, and how many there are.
color_spread() {
  convert "$shot" -crop "$3x$4+$1+$2" +repage -alpha off -fill black +opaque "#$5" \
    -fill white -opaque "#$5" -format '%@ %[fx:round(mean*w*h)]' info: | tr 'x+' '  ' |
    awk '{ print $1, $2, $5 }'
}

# The window's place: Wine's X window holds the menu bar and the client area, whose top is found
# from the first row of the editor's colour below one of the toolbar's, less the editor's Top.
locate_window() {
  local geometry
  # The first window's lines, read to the end so that xdotool never writes into a closed pipe.
  geometry=$(xdotool search --name "^$title\$" getwindowgeometry --shell 2>/dev/null | awk "NR <= 6") || return 1
  eval "$geometry"
  window_id=$WINDOW window_x=$X window_y=$Y window_width=$WIDTH window_height=$HEIGHT
  local column=$((window_x + window_width - 60)) row
  row=$(convert "$shot" -crop "1x120+$column+$window_y" +repage txt:- |
        awk -v bar="#$toolbar_color" -v pane="#$editor_color" '
          NR > 1 && $3 == bar { below = 1 }
          NR > 1 && below && $3 == pane && !found { split($1, at, ","); print at[2] + 0; found = 1 }')
  [ -n "$row" ] || return 1
  client_y=$((window_y + row - editor_top))
}

# The icon Wine hands to the X server (_NET_WM_ICON: width, height, then ARGB rows) at (4, 16).
icon_pixel() {
  xprop -id "$window_id" -notype 32c _NET_WM_ICON | tr -d ',' |
    awk '{ if ($3 > 16) printf "%08X\n", $(5 + 16 * $3 + 4) }'
}

# The sizes of the icons Wine hands to the X server, one WIDTHxHEIGHT a line.
icon_sizes() {
  xprop -id "$window_id" -notype 32c _NET_WM_ICON | tr -d ',' |
    awk '{ for (i = 3; i + 1 <= NF; i += 2 + $i * $(i + 1)) print $i "x" $(i + 1) }'
}

# Why the screen does not yet show the theme read by read_theme, or nothing when it does.
mismatch() {
  locate_window || { echo "no window \"$title\" with a toolbar #$toolbar_color over an editor #$editor_color"; return; }
  local icon
  icon=$(icon_pixel)
  [ "$icon" = "FF$icon_color" ] || { echo "the icon's pixel is ${icon:-missing}, not FF$icon_color"; return; }
  local middle=$((client_y + toolbar_top + toolbar_height / 2)) got
  got=$(pixel $((window_x + window_width - 60)) "$middle")
  [ "$got" = "$toolbar_color" ] || { echo "toolbar is #$got, not #$toolbar_color"; return; }
  # The first button: Padding from the toolbar's left, its image Padding further in.
  got=$(pixel $((window_x + 2 * padding + button_size / 2)) "$middle")
  [ "$got" = "$button_color" ] || { echo "button image is #$got, not #$button_color"; return; }
  got=$(pixel $((window_x + window_width - 60)) $((client_y + editor_top + 300)))
  [ "$got" = "$editor_color" ] || { echo "editor pane is #$got, not #$editor_color"; return; }
  # Three lines selected, the first two of them whole: a block of that colour, broken by glyphs.
  local width height count
  read -r width height count < <(color_spread "$window_x" $((client_y + editor_top)) 400 200 "$selection_color")
  [ "$count" -gt 0 ] && [ "$width" -ge 150 ] && [ "$height" -ge 36 ] && [ $((count * 4)) -ge $((width * height)) ] ||
    { echo "the selection's #$selection_color covers $count pixels in a box of ${width}x$height"; return; }
  got=$(pixel $((window_x + window_width - 60)) $((window_y + window_height - 3)))
  [ "$got" = "$status_color" ] || { echo "status bar is #$got, not #$status_color"; return; }
}

# expect_theme FOLDER SECONDS: polls the screen until it shows the theme.
expect_theme() {
  read_theme "$1"
  local deadline=$((SECONDS + $2)) why
  while :; do
    take_shot
    why=$(mismatch)
    [ -n "$why" ] || return 0
    [ $SECONDS -lt "$deadline" ] || fail "theme $1: $why"
    sleep 0.1
  done
}

# expect_pixel X Y RRGGBB SECONDS WHAT: polls the screen until the pixel has the colour.
expect_pixel() {
  local deadline=$((SECONDS + $4))
  while :; do
    take_shot
    [ "$(pixel "$1" "$2")" != "$3" ] || return 0
    [ $SECONDS -lt "$deadline" ] || fail "$5 is #$(pixel "$1" "$2"), not #$3"
    sleep 0.1
  done
}

# The first button fills with the hover colour under the mouse, between its edge and its image.
expect_hover() {
  locate_window || fail "no window \"$title\" to point at"
  local x=$((window_x + padding + 2)) y=$((client_y + toolbar_top + toolbar_height / 2))
  xdotool mousemove $((x + 10)) "$y"
  expect_pixel "$x" "$y" "$hover_color" 10 "the first button under the mouse"
  xdotool mousemove $((window_x + window_width / 2)) $((window_y + window_height / 2))
  expect_pixel "$x" "$y" "$toolbar_color" 10 "the first button after the mouse left"
}

start_viewer() {
  "$wine_run" "$viewer" --skins "$skins" --theme "$1" >>"$work/viewer.log" 2>&1 &
  viewer_pid=$!
  read_theme "$2"
  timeout 60 xdotool search --sync --name "^$title\$" >/dev/null ||
    fail "no window \"$title\" within 60 s: $(cat "$work/viewer.log")"
}

close_viewer() {
  xdotool search --name "^$title\$" windowfocus key alt+F4 >/dev/null 2>&1 || true
  local deadline=$((SECONDS + 20))
  while kill -0 "$viewer_pid" 2>/dev/null; do
    [ $SECONDS -lt "$deadline" ] || fail "the viewer did not close on Alt+F4"
    sleep 0.1
  done
  wait "$viewer_pid" || fail "the viewer exited with $?: $(cat "$work/viewer.log")"
}

save_window() {
  [ -n "$shots" ] || return 0
  locate_window
  convert "$shot" -crop "${window_width}x${window_height}+$window_x+$window_y" +repage \
    -strip "$shots/viewer-$1.png"
}

# A command line it cannot carry out: exit status 2 and one line on the error stream, no window.
expect_refusal() {
  local expected=$1 output status=0
  shift
  output=$(timeout 60 "$wine_run" "$viewer" "$@" 2>&1 </dev/null) || status=$?
  [ $status = 2 ] && grep -qF "veneerkit-viewer: $expected" <<<"$output" ||
    fail "viewer $* gave status $status and \"$output\", not 2 and \"$expected\""
}
expect_refusal "unknown argument --bogus" --bogus
expect_refusal "--theme needs a value" --theme
expect_refusal "cannot read the skins folder Z:" --skins "Z:$work/none"
expect_refusal "no theme and no theme folder is named Nope (installed: Default, Graphite, Ocean)" --skins "$skins" --theme Nope
# A theme's name is its author's text: a control character in it reaches the terminal escaped.
mkdir -p "$work/hostile/bell/common"
printf '[Skin]\r\nDescription=Bell\033[31mRed\007\r\n' >"$work/hostile/bell/common/skin.ini"
expect_refusal 'no theme and no theme folder is named Nope (installed: Bell\x1b[31mRed\x07)' --skins "Z:$work/hostile" --theme Nope
echo "the viewer refuses what it cannot carry out"

# Ocean is named by its folder, as --theme takes either.
for theme in Default:default Graphite:graphite ocean:ocean; do
  start_viewer "${theme%%:*}" "${theme#*:}"
  expect_theme "${theme#*:}" 20
  save_window "${theme#*:}"
  expect_hover
  echo "theme ${theme%%:*}: toolbar #$toolbar_color, button #$button_color, hover #$hover_color, editor #$editor_color, selection #$selection_color"
  close_viewer
done

# An icon of 2048 pixels a side, inside the image limits, reaches the X server at an icon's size
# (at full size it is a 16 MB property, which the server refuses and the viewer dies of), with the
# image's colour where it draws nothing.
themes=$work/big-icon skins="Z:$work/big-icon"
cp -r "$examples" "$themes"
convert -size 2048x2048 xc:'#2E8B57' -fill '#F0C020' -draw 'circle 1024,1024 1024,640' \
  "PNG32:$themes/default/main/images/app.png"
start_viewer Default default
expect_theme default 20
locate_window || fail "no window \"$title\" with the 2048-pixel icon"
sizes=$(icon_sizes)
[ -n "$sizes" ] && ! awk -Fx '$1 > 256 || $2 > 256 { bad = 1 } END { exit !bad }' <<<"$sizes" ||
  fail "the icons handed to the X server are ${sizes:-none}"
echo "a 2048-pixel icon reached the X server as" $sizes
close_viewer
themes=$work/skins skins="Z:$work/skins"

# A theme drawn otherwise than it is written: a colour the library reads as another, a button
# image that is text, a font that is not installed. The status bar counts them, and the Findings
# menu lists each with lint's first error, once lint has ended off the window's thread: opened, it
# covers the top of the client area.
themes=$work/marked skins="Z:$work/marked"
cp -r "$examples" "$themes"
sed -i 's/^Selection=.*/Selection=#3A3F4\nFontName=No Such Face/' "$themes/ocean/editor/skin.ini"
printf 'not an image\n' >"$themes/ocean/main/images/notes.png"
sed -i 's/^ButtonImage=.*/ButtonImage=images\\notes.png/' "$themes/ocean/main/skin.ini"
start_viewer Ocean ocean
# The window is there before it is painted: its bars are found once a shot shows them.
deadline=$((SECONDS + 20))
until take_shot && locate_window; do
  [ $SECONDS -lt $deadline ] || fail "no window \"$title\" for the theme drawn otherwise"
  sleep 0.1
done
closed=$work/closed.png
convert "$shot" -crop "${window_width}x120+$window_x+$client_y" +repage "$closed"
xdotool search --name "^$title\$" windowfocus
xdotool key alt+f
deadline=$((SECONDS + 20))
while :; do
  take_shot
  changed=$(convert "$shot" -crop "${window_width}x120+$window_x+$client_y" +repage "$closed" \
    -compose difference -composite -threshold 0 -format '%[fx:round(mean*w*h)]' info:)
  [ "$changed" -lt 2000 ] || break
  [ $SECONDS -lt $deadline ] || fail "Alt+F opened no Findings menu over the window ($changed pixels changed)"
  sleep 0.1
done
echo "the Findings menu of a theme drawn otherwise opened over $changed pixels"
# Where the window was before the menu covered what locate_window looks for.
[ -z "$shots" ] || convert "$shot" -crop "${window_width}x${window_height}+$window_x+$window_y" \
  +repage -strip "$shots/viewer-marks.png"
xdotool key Escape
close_viewer
themes=$work/skins skins="Z:$work/skins"

# The menu lists the themes in catalogue order, each with its digit as access key.
start_viewer Default default
expect_theme default 20
# Without a window manager, keys go to the window that has the focus or lies under the pointer.
xdotool search --name "^$title\$" windowfocus
# The menu's loop takes the digit from the same queue as the key that opened it, in order.
xdotool key alt+t 3
expect_theme ocean 10
echo "the Themes menu switched Default to Ocean"

# A saved colour reaches the screen.
file=$work/skins/ocean/main/skin.ini
sed -i 's/^Background=200,228,240/Background=#D04010/' "$file"
grep -q '^Background=#D04010' "$file" || fail "the toolbar colour of $file was not rewritten"
saved=$(date +%s%N)
read_theme ocean
while :; do
  take_shot
  locate_window && [ "$(pixel $((window_x + window_width - 60)) $((client_y + toolbar_top + 2)))" = D04010 ] && break
  # The redraw comes about a quarter of a second after the save; the bound is only for a viewer
  # that never redraws, so wide that a loaded machine does not reach it.
  elapsed=$((($(date +%s%N) - saved) / 1000000))
  [ $elapsed -lt 30000 ] || fail "the toolbar did not turn #D04010 within 30 s of the save"
done
echo "the saved toolbar colour was on screen $((($(date +%s%N) - saved) / 1000000)) ms after the save"
[ -z "$(mismatch)" ] || fail "after the save: $(mismatch)"
# The viewer's copy of the Ocean theme, in its session folder, which goes with it.
copied=$(find "$WINEPREFIX/drive_c/users" -path '*/veneerkit-viewer-*/skins/ocean/main' 2>/dev/null || true)
[ -n "$copied" ] && [ -f "$copied/skin.ini" ] || fail "the viewer made no copy of the Ocean theme"
for entry in images/stall.png outside images/passwd.png; do
  [ ! -e "$copied/$entry" ] && [ ! -L "$copied/$entry" ] || fail "the viewer's copy of the theme holds $entry"
done
echo "the viewer's copy of the skins left out a FIFO and links out of the theme"

close_viewer
[ -z "$(find "$WINEPREFIX/drive_c/users" -name 'veneerkit-viewer-*')" ] ||
  fail "the viewer left its session folder behind"
echo "viewer screen test passed"
