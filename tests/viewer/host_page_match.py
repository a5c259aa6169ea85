#!/usr/bin/python3
"""The preview page draws a theme as the viewer does: for each example theme and two generated
ones (a dark theme; one with large images and a long title) the page, written by the tool and shot
in headless Chromium, and the viewer, shot on a virtual screen (Xvfb) under Wine, must agree.

Both client areas are cropped from their screenshots and must be the same size. Then, at named
points the page's layout gives (the toolbar, the first button's centre, the first button under
the mouse, the editor's background, a selected line, the gutter, the status bar), each channel of
the two colours differs by at most COLOUR_TOLERANCE; and each rectangle found by its colour in
both shots (the toolbar, the button under the mouse, the editor pane, the selection, the gutter,
the status bar) has each edge within EDGE_TOLERANCE pixels. Shots are kept in the work folder.

    host_page_match.py --viewer VIEWER.exe --tool veneerkit.exe --chromium chromium
                       --examples DIR --work DIR
"""

import argparse
import base64
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tool"))
from preview_layout import Browser, ini, write  # noqa: E402  (exits 77 without websocket)

# Fills are drawn exactly by both; what differs is a stretched gutter image's filtering.
COLOUR_TOLERANCE = 8
# The fonts the two find for a theme's face measure text alike to within this, line by line.
EDGE_TOLERANCE = 3
VIEW_WIDTH = 1400
VIEW_HEIGHT = 1300
WAIT_SECONDS = 60


def solid_png(width, height, rgb, border=None):
    """A PNG of one colour, with a one-pixel frame of another when border is given."""
    rows = []
    for y in range(height):
        row = b"\0"
        for x in range(width):
            edge = border and (x in (0, width - 1) or y in (0, height - 1))
            row += bytes(border if edge else rgb)
        rows.append(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


LONG_TITLE = "A generated theme whose title runs on and on " * 3


def generated_themes(skins):
    """A dark theme, and one with large images and a long title; their folders."""
    dark = os.path.join(skins, "dusk")
    write(os.path.join(dark, "common", "skin.ini"), ini([
        ("Skin", [("Description", "Dusk"), ("Author", "Generated"), ("Version", "1")]),
        ("Colors", [("Background", "#101418"), ("Text", "#D8DEE9"), ("Accent", "#5E81AC")]),
        ("Fonts", [("FontName", "Segoe UI"), ("FontSize", "9")]),
    ]))
    write(os.path.join(dark, "main", "skin.ini"), ini([
        ("MainWindow", [("Width", 760), ("Height", 520), ("Title", "Dusk Demo"),
                        ("Background", "#101418"), ("Icon", "images\\app.png")]),
        ("Toolbar", [("Height", 30), ("Background", "#1B2027")]),
        ("Button", [("Image", "images\\button.png"), ("TextColor", "#ECEFF4"),
                    ("HoverColor", "#3B4252"), ("Padding", 5)]),
    ]))
    write(os.path.join(dark, "main", "images", "app.png"), solid_png(16, 16, (94, 129, 172)))
    write(os.path.join(dark, "main", "images", "button.png"), solid_png(14, 14, (235, 203, 139)))
    write(os.path.join(dark, "editor", "skin.ini"), ini([
        ("Editor", [("Background", "#0B0E11"), ("Text", "#D8DEE9"), ("Selection", "#434C5E"),
                    ("LineNumbers", "#4C566A")]),
        ("Caret", [("Color", "#88C0D0"), ("BlinkMs", 0)]),
    ]))
    large = os.path.join(skins, "large")
    write(os.path.join(large, "common", "skin.ini"), ini([
        ("Skin", [("Description", "Large"), ("Author", "Generated"), ("Version", "2")]),
        ("Colors", [("Background", "#FAF7F0"), ("Text", "#222222"), ("Accent", "#C04000")]),
        ("Fonts", [("FontName", "Segoe UI"), ("FontSize", "11")]),
    ]))
    write(os.path.join(large, "main", "skin.ini"), ini([
        ("MainWindow", [("Left", 20), ("Top", 20), ("Width", 1000), ("Height", 700),
                        ("Title", LONG_TITLE.strip()), ("Icon", "images\\app.png")]),
        ("Toolbar", [("Left", 0), ("Top", 0), ("Width", 992), ("Height", 60),
                     ("Background", "#E8DCC0"), ("ButtonImage", "images\\button.png")]),
        ("Button", [("TextColor", "#402000"), ("HoverColor", "#F0B070"), ("Padding", 8)]),
    ]))
    write(os.path.join(large, "main", "images", "app.png"), solid_png(256, 256, (192, 64, 0)))
    write(os.path.join(large, "main", "images", "button.png"),
          solid_png(48, 48, (0, 96, 160), border=(0, 0, 0)))
    write(os.path.join(large, "editor", "skin.ini"), ini([
        ("Editor", [("Left", 0), ("Top", 60), ("Width", 992), ("Background", "#FFFDF8"),
                    ("Selection", "#FFD8A8"), ("LineNumbers", "#A08060"),
                    ("Gutter", "images\\gutter.png"), ("FontSize", 12)]),
        ("Caret", [("Color", "#C04000")]),
    ]))
    write(os.path.join(large, "editor", "images", "gutter.png"), solid_png(4, 4, (240, 230, 210)))


class Shot:
    """An RGB screenshot, read by ImageMagick, with pixel access."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.pixels = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"],
                                     check=True, capture_output=True).stdout

    def at(self, x, y):
        index = (y * self.width + x) * 3
        return tuple(self.pixels[index:index + 3])

    def crop(self, left, top, width, height):
        crop = Shot.__new__(Shot)
        crop.width, crop.height = width, height
        rows = []
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows.append(self.pixels[start:start + width * 3])
        crop.pixels = b"".join(rows)
        return crop

    def box_of(self, colour, region):
        """The smallest (left, top, right, bottom) around the blocks of 2 x 2 pixels of that colour
        inside region (left, top, right, bottom), right and bottom exclusive; None when there is
        none. A smoothed glyph's edge may have the colour too, but never a block of it."""
        left, top, right, bottom = (max(0, region[0]), max(0, region[1]),
                                    min(self.width, region[2]), min(self.height, region[3]))

        def matches(y):
            row = self.pixels[(y * self.width + left) * 3:(y * self.width + right) * 3]
            return [tuple(row[x * 3:x * 3 + 3]) == colour for x in range(right - left)]

        found = None
        below = matches(top) if top < bottom else []
        for y in range(top, bottom - 1):
            above, below = below, matches(y + 1)
            xs = [x for x in range(right - left - 1)
                  if above[x] and above[x + 1] and below[x] and below[x + 1]]
            if xs:
                box = (left + xs[0], y, left + xs[-1] + 2, y + 2)
                found = box if found is None else (min(found[0], box[0]), found[1],
                                                   max(found[2], box[2]), box[3])
        return found


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


# The drawn window's parts, relative to its client area, as the page laid them out.
PAGE_LAYOUT = r"""
(() => {
  // An SVG element's box is that of what it draws, clipped or not: the client area is where its
  // attributes put it in the outer drawing, which is at scale 1.
  const host = document.querySelector("section.host-view svg.host").getBoundingClientRect();
  const client = document.querySelector("section.host-view svg.client");
  const attribute = name => Number(client.getAttribute(name));
  const origin = { left: host.left + attribute("x"), top: host.top + attribute("y"),
                   width: attribute("width"), height: attribute("height") };
  const box = selector => {
    const el = document.querySelector("section.host-view " + selector);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return [r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top];
  };
  const fill = selector => document.querySelector("section.host-view " + selector).getAttribute("fill");
  return {
    client: [origin.left, origin.top, origin.width, origin.height],
    toolbar: box("#host-toolbar > rect"), toolbarFill: fill("#host-toolbar > rect"),
    hover: box("#host-button-0 rect.hover"), hoverFill: fill("#host-button-0 rect.hover"),
    buttonImage: box("#host-button-0 svg.button-image"),
    pane: box("#host-editor rect.pane"), paneFill: fill("#host-editor rect.pane"),
    selection: box("#host-selection-4"), selectionFill: fill("#host-selection-4"),
    gutter: box("#host-gutter > *"),
    status: box("#host-status rect.status-bar"), statusFill: fill("#host-status rect.status-bar"),
  };
})()
"""


class Screen:
    """Xvfb on a free display and a Wine prefix of the test's own, whose desktop takes it."""

    def __init__(self, work, emulator):
        self.work = work
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                      "1600x1000x24", "-nolisten", "tcp"], pass_fds=[write_end],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as stream:
            display = stream.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + display
        os.environ["WINEPREFIX"] = os.path.join(work, "wineprefix")
        os.environ["WINEDEBUG"] = "-all"
        os.environ["ORVEXA_HOME"] = "Z:" + os.path.join(work, "store")
        os.makedirs(os.path.join(work, "store"), exist_ok=True)
        subprocess.run([emulator, "wineboot.exe", "--init"], check=False, capture_output=True)

    def shot(self, path):
        subprocess.run(["import", "-window", "root", path], check=True)
        return Shot(path)

    def close(self):
        subprocess.run(["wineserver", "-k"], check=False, capture_output=True)
        subprocess.run(["wineserver", "-w"], check=False, capture_output=True)
        self.xvfb.kill()
        self.xvfb.wait()


def window_geometry(title):
    """(x, y, width, height) of the window of that exact title, or None."""
    found = subprocess.run(["xdotool", "search", "--name", "^" + title + "$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        return None
    lines = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]],
                           capture_output=True, text=True).stdout.splitlines()
    values = dict(line.split("=", 1) for line in lines if "=" in line)
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def wait_until(what, probe):
    """probe's first true answer, polled until WAIT_SECONDS have passed."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        answer = probe()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise RuntimeError(f"no {what} within {WAIT_SECONDS} s")
        time.sleep(0.1)


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, text):
        if not ok:
            self.count += 1
            print("FAIL: " + text)


def compare(theme, page, viewer, layout, hovered_page, hovered_viewer, failures):
    """Named points and rectangles of the two client areas."""
    def point(box, dx, dy):
        x = int(box[0] + dx if dx >= 0 else box[2] + dx)
        y = int((box[1] + box[3]) / 2 if dy is None else (box[1] + dy if dy >= 0 else box[3] + dy))
        return x, y

    points = {
        "toolbar": (page, viewer, point(layout["toolbar"], -20, None)),
        "first button's centre": (page, viewer, (int((layout["buttonImage"][0] + layout["buttonImage"][2]) / 2),
                                                 int((layout["buttonImage"][1] + layout["buttonImage"][3]) / 2))),
        "hover": (hovered_page, hovered_viewer, point(layout["hover"], 2, None)),
        "editor background": (page, viewer, point(layout["pane"], -20, -20)),
        "a selected line": (page, viewer, point(layout["selection"], 2, None)),
        "gutter": (page, viewer, point(layout["gutter"], 2, -20)),
        # Above its text, which may run to the bar's end (the viewer's tells lint's findings).
        "status bar": (page, viewer, point(layout["status"], -20, 2)),
    }
    for name, (one, other, (x, y)) in points.items():
        a, b = one.at(x, y), other.at(x, y)
        worst = max(abs(p - q) for p, q in zip(a, b))
        failures.check(worst <= COLOUR_TOLERANCE,
                       f"{theme}: {name} at ({x}, {y}) is #{bytes(a).hex()} on the page and "
                       f"#{bytes(b).hex()} in the viewer")

    whole = (0, 0, page.width, page.height)

    def band(box, margin):
        return (box[0] - margin, box[1] - margin, box[2] + margin, box[3] + margin)

    gutter_colour = page.at(*point(layout["gutter"], 2, -20))
    rectangles = {
        "toolbar": (page, viewer, layout["toolbarFill"], band(layout["toolbar"], 4)),
        "button under the mouse": (hovered_page, hovered_viewer, layout["hoverFill"],
                                   band(layout["toolbar"], 0)),
        "editor pane": (page, viewer, layout["paneFill"], band(layout["pane"], 4)),
        "selection": (page, viewer, layout["selectionFill"], band(layout["pane"], 0)),
        "gutter": (page, viewer, gutter_colour, band(layout["gutter"], 4)),
        "status bar": (page, viewer, layout["statusFill"],
                       (0, int(layout["status"][1]) - 4, page.width, page.height)),
    }
    del whole
    for name, (one, other, colour, region) in rectangles.items():
        if isinstance(colour, str):
            colour = hex_rgb(colour)
        region = tuple(int(v) for v in region)
        a, b = one.box_of(colour, region), other.box_of(colour, region)
        ok = a is not None and b is not None and all(
            abs(p - q) <= EDGE_TOLERANCE for p, q in zip(a, b))
        failures.check(ok, f"{theme}: the {name} (#{bytes(colour).hex()}) is {a} on the page and "
                           f"{b} in the viewer")
        if ok:
            print(f"{theme}: {name} {a} on the page, {b} in the viewer")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--viewer", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--emulator", required=True)
    arguments = parser.parse_args()
    work = os.path.abspath(arguments.work)
    shutil.rmtree(work, ignore_errors=True)
    skins = os.path.join(work, "skins")
    shutil.copytree(arguments.examples, skins)
    generated_themes(skins)
    themes = [("Default", "Default Demo"), ("Graphite", "Graphite Demo"), ("Ocean", "Ocean Demo"),
              ("Dusk", "Dusk Demo"), ("Large", LONG_TITLE.strip())]

    screen = Screen(work, arguments.emulator)
    browser = Browser(arguments.chromium, os.path.join(work, "profile"))
    failures = Failures()
    try:
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=VIEW_WIDTH,
                     height=VIEW_HEIGHT, deviceScaleFactor=1, mobile=False)
        for theme, title in themes:
            page_file = os.path.join(work, theme + ".html")
            subprocess.run([arguments.emulator, arguments.tool, "--skins", "Z:" + skins, "preview", theme,
                            "-o", "Z:" + page_file], check=True, capture_output=True)
            browser.load(page_file)
            layout = browser.evaluate(PAGE_LAYOUT)
            left, top, width, height = (round(v) for v in layout["client"])

            def page_shot(name):
                data = browser.call("Page.captureScreenshot", session=True, format="png")["data"]
                path = os.path.join(work, f"page-{theme}{name}.png")
                write(path, base64.b64decode(data))
                return Shot(path).crop(left, top, width, height)

            page = page_shot("")
            hover = layout["hover"]
            browser.call("Input.dispatchMouseEvent", session=True, type="mouseMoved",
                         x=left + hover[0] + 2, y=top + (hover[1] + hover[3]) / 2)
            browser.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
            hovered_page = page_shot("-hover")

            viewer = subprocess.Popen([arguments.emulator, arguments.viewer, "--skins", "Z:" + skins,
                                       "--theme", theme], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
            try:
                geometry = wait_until(f"window \"{title}\"", lambda: window_geometry(title))
                x, y, frame_width, frame_height = geometry
                toolbar_colour = hex_rgb(layout["toolbarFill"])
                shot_path = os.path.join(work, f"viewer-{theme}.png")

                # The client area's top: the first row of the toolbar's colour below the menu bar.
                def client_top():
                    shot = screen.shot(shot_path)
                    column = x + frame_width - 30
                    for row in range(y, y + frame_height):
                        if shot.at(column, row) == toolbar_colour:
                            return shot, row
                    return None
                shot, row = wait_until("toolbar on screen", client_top)
                failures.check(frame_width == width and y + frame_height - row == height,
                               f"{theme}: the client area is {width} x {height} on the page and "
                               f"{frame_width} x {y + frame_height - row} in the viewer")
                drawn = shot.crop(x, row, width, min(height, y + frame_height - row))
                subprocess.run(["xdotool", "mousemove", str(x + int(hover[0]) + 2),
                                str(row + int((hover[1] + hover[3]) / 2))], check=True)
                hover_colour = hex_rgb(layout["hoverFill"])

                def hovered():
                    shot = screen.shot(os.path.join(work, f"viewer-{theme}-hover.png"))
                    point = (x + int(hover[0]) + 2, row + int((hover[1] + hover[3]) / 2))
                    return shot if shot.at(*point) == hover_colour else None
                hovered_viewer = wait_until("hover colour", hovered).crop(x, row, width, drawn.height)
                subprocess.run(["xdotool", "mousemove", "0", "0"], check=True)
                compare(theme, page, drawn, layout, hovered_page, hovered_viewer, failures)
            finally:
                subprocess.run(["xdotool", "search", "--name", "^" + title + "$", "windowfocus",
                                "key", "alt+F4"], capture_output=True)
                try:
                    viewer.wait(timeout=WAIT_SECONDS)
                except subprocess.TimeoutExpired:
                    viewer.kill()
                    viewer.wait()
    finally:
        browser.close()
        screen.close()
    if failures.count:
        print(f"{failures.count} failure(s); the shots are in {work}")
        return 1
    print("the page draws every theme as the viewer does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
