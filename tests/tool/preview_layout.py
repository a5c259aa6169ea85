#!/usr/bin/python3
"""The preview pages as a reader sees them, at 1400, 1024 and 420 px wide, in headless Chromium
driven through the DevTools protocol: an example theme, a generated theme of 5 000 sections, and
the compare page of 24 generated themes.

At each width no element is wider than its card or the viewport (inside the compare table's own
horizontal scroller anything may be wide), no word of a key name is broken across lines, and the
page is rendered within a stated bound. The compare page opens with a card for each of the 24
themes, at least four a row at 1400 px, each drawn window at least 240 px wide. The filter box and the "only differences" switch are tried
as a reader would, and screenshots are kept in the work folder.

    preview_layout.py --tool veneerkit --chromium chromium --examples DIR --work DIR
"""

import argparse
import base64
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import time
import zlib

try:
    import websocket
except ImportError:
    # tests/run-all.sh installs it, so there a missing client is a fault.
    if "VENEERKIT_REQUIRE_BROWSER" in os.environ:
        raise
    print("preview_layout skipped: python3-websocket is not installed")
    sys.exit(77)

WIDTHS = (1400, 1024, 420)
VIEW_HEIGHT = 1000
# Screenshots reach this far down the page.
SHOT_HEIGHT = 3000

# The compare page of 24 themes, each with three images of its own and one shared by all.
COMPARE_PAGE_BOUND = 1_000_000
# Words of key names up to this length are never broken; a longer one wraps.
LONGEST_KEPT_WORD = 30

SHARED_IMAGE_USES = 6


def png(width, height, seed):
    """A valid PNG of random pixels, which compression cannot shrink."""
    noise = random.Random(seed)
    rows = b"".join(b"\0" + noise.randbytes(width * 3) for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 0))
            + chunk(b"IEND", b""))


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as stream:
        stream.write(content if isinstance(content, bytes) else content.encode("utf-8"))


def ini(sections):
    lines = []
    for name, keys in sections:
        lines.append(f"[{name}]")
        lines.extend(f"{key}={value}" for key, value in keys)
        lines.append("")
    return "\n".join(lines)


def colour(index):
    return "#{:06X}".format((index * 2654435761) & 0xFFFFFF)


# A name of one unbroken word, as a careless author or a hostile theme writes them.
UNBROKEN = "Unbroken" + "Name" * 40


def huge_theme(skins):
    """5 000 sections, some 5 000 colours, 200 boxes in a window, one large image that six keys
    name, and names of one long word in the title, a section, a key and the lint summary."""
    theme = os.path.join(skins, "huge")
    write(os.path.join(theme, "common", "skin.ini"), ini([
        ("Skin", [("Description", "Huge" + UNBROKEN), ("Author", "Generated " + UNBROKEN)]),
        ("Colors", [("Background", "#F0F0F0"), ("Text", "#202020"), ("Accent", "#0078D7")]),
        ("Fonts", [("FontName", "Segoe UI"), ("FontSize", "9")]),
    ]))
    # 3.6 MB that compression cannot shrink.
    write(os.path.join(theme, "main", "images", "photo.png"), png(1100, 1100, 7))
    write(os.path.join(theme, "main", "images", "icon.png"), png(16, 16, 8))
    sections = [("MainWindow", [("Left", 0), ("Top", 0), ("Width", 1600), ("Height", 1000),
                                ("Background", "#FFFFFF"), ("Title", "Huge")])]
    for index in range(1, 5000):
        keys = [("Background", colour(index)), ("TextColor", colour(index + 5000)),
                ("Caption", f"Panel number {index}")]
        if index <= 200:
            # A grid of panels inside the window, some too small for their label.
            column, row = (index - 1) % 20, (index - 1) // 20
            keys += [("Left", 10 + column * 79), ("Top", 10 + row * 98), ("Width", 8 + index % 70),
                     ("Height", 20 + index % 77)]
        if index <= SHARED_IMAGE_USES:
            keys.append(("Image", "images\\photo.png"))
        if index % 50 == 0:
            keys.append(("SelectionInactiveBackground", colour(index + 1)))
            keys.append(("Icon", "images\\icon.png"))
        sections.append((f"Panel{index:04}", keys))
    sections.append(("Section" + UNBROKEN, [("Key" + UNBROKEN, "Value" + UNBROKEN),
                                            ("Key" + UNBROKEN, "again")]))
    write(os.path.join(theme, "main", "skin.ini"), ini(sections))


def compared_themes(skins, count=24):
    """Themes alike in shape: most keys differ, some are the same in every theme, some themes
    lack a key or a module, and one is named with one long word."""
    shared = png(24, 24, 1)
    for number in range(1, count + 1):
        theme = os.path.join(skins, f"theme{number:02}")
        name = f"Theme {number:02}" if number != 5 else "Theme" + UNBROKEN
        write(os.path.join(theme, "common", "skin.ini"), ini([
            ("Skin", [("Description", name), ("Author", "Generated"), ("Version", "1")]),
            ("Colors", [("Background", colour(number)), ("Text", "#202020"),
                        ("Accent", f"rgb({number * 10},120,215)")]),
            ("Fonts", [("FontName", "Segoe UI"), ("FontSize", 9 + number % 3)]),
            ("Window", [("CornerRadius", number % 5), ("Logo", "images\\logo.png")]),
        ]))
        write(os.path.join(theme, "common", "images", "logo.png"), png(8, 8, 100 + number))
        main = [
            ("MainWindow", [("Left", 100), ("Top", 80), ("Width", 800 + number), ("Height", 600),
                            ("Title", f"Generated theme number {number} with a long title"),
                            ("Background", colour(number + 40)), ("Icon", "images\\app.png")]),
            ("Toolbar", [("Left", 0), ("Top", 0), ("Width", 800), ("Height", 32),
                         ("Background", colour(number + 80)),
                         ("ButtonImage", "images\\button.png")]),
            ("Button", [("Image", "images\\button.png"), ("TextColor", "#202020"),
                        ("HoverColor", colour(number + 120)), ("Padding", 6)]),
        ]
        if number % 3 != 0:
            main.append(("StatusBar", [("Height", 22), ("Background", colour(number + 160)),
                                       ("SelectionInactiveBackground", colour(number + 200))]))
        write(os.path.join(theme, "main", "skin.ini"), ini(main))
        write(os.path.join(theme, "main", "images", "app.png"), png(16, 16, 200 + number))
        write(os.path.join(theme, "main", "images", "button.png"), shared)
        if number % 4 != 0:
            write(os.path.join(theme, "editor", "skin.ini"), ini([
                ("Editor", [("Left", 0), ("Top", 32), ("Width", 800), ("Height", 540),
                            ("Background", "#FFFFFF"), ("Selection", colour(number + 240)),
                            ("LineNumbers", "128,128,128"), ("Gutter", "images\\gutter.png")]),
                ("Caret", [("Color", "#202020"), ("BlinkMs", 500 + number)]),
            ]))
            write(os.path.join(theme, "editor", "images", "gutter.png"), png(1, 4, 300 + number))


class Browser:
    """One headless Chromium and one page in it, spoken to through the DevTools protocol."""

    def __init__(self, chromium, profile):
        os.makedirs(profile, exist_ok=True)
        port_file = os.path.join(profile, "DevToolsActivePort")
        # A browser that ran before in this profile leaves its port behind.
        if os.path.exists(port_file):
            os.remove(port_file)
        command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--hide-scrollbars", "--remote-debugging-port=0",
                   f"--user-data-dir={profile}", "about:blank"]
        if os.getuid() == 0:
            # The sandbox refuses to start as root.
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        try:
            self.connect(port_file)
        except BaseException:
            self.process.kill()
            self.process.wait()
            raise

    def connect(self, port_file):
        """Waits for the port and path the browser writes once it listens, and attaches a page."""
        deadline = time.monotonic() + 60
        while True:
            if os.path.exists(port_file):
                with open(port_file) as stream:
                    written = stream.read().split()
                if len(written) >= 2:
                    break
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("chromium did not open its DevTools port")
            time.sleep(0.1)
        port, path = written[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=120,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Page.enable", session=True)
        self.call("Runtime.enable", session=True)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]
            self.events.append(reply)

    def wait_for(self, event):
        while True:
            for index, message in enumerate(self.events):
                if message.get("method") == event:
                    del self.events[:index + 1]
                    return message
            self.events.append(json.loads(self.socket.recv()))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", session=True, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def resize(self, width):
        self.call("Emulation.setDeviceMetricsOverride", session=True, width=width,
                  height=VIEW_HEIGHT, deviceScaleFactor=1, mobile=False)

    def navigate(self, url):
        self.events.clear()
        self.call("Page.navigate", session=True, url=url)
        self.wait_for("Page.loadEventFired")

    def load(self, page):
        """Opens the page; the seconds until its second frame after the load event."""
        # The page before is put away first, so that its cost is not counted.
        self.navigate("about:blank")
        started = time.monotonic()
        self.navigate("file://" + page)
        self.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
        return time.monotonic() - started

    def screenshot(self, path, height=None):
        params = {"format": "png"}
        if height:
            height = min(height, self.evaluate("document.documentElement.scrollHeight"))
            params["clip"] = {"x": 0, "y": 0, "width": self.evaluate("innerWidth"),
                              "height": height, "scale": 1}
            params["captureBeyondViewport"] = True
        data = self.call("Page.captureScreenshot", session=True, **params)["data"]
        write(path, base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, websocket.WebSocketException, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# What a reader would see as broken, found in the laid-out page: boxes past their card or the
# viewport, content that sticks out of or is clipped by its box, key names broken inside a word.
LAYOUT_CHECK = r"""
(() => {
  const problems = [];
  const note = text => { if (problems.length < 25) problems.push(text); };
  const view = document.documentElement.clientWidth;
  const describe = el => {
    const classes = typeof el.className === "string" && el.className ? "." + el.className.trim().split(/\s+/).join(".") : "";
    return `<${el.tagName.toLowerCase()}${classes}> "${(el.textContent || "").trim().slice(0, 50)}"`;
  };
  if (document.documentElement.scrollWidth > view)
    note(`the page scrolls sideways: ${document.documentElement.scrollWidth} px in ${view}`);
  // Cards are laid out only when near the screen; here all at once, as each is when on screen.
  for (const card of document.querySelectorAll(".cards.many > article.card"))
    card.style.contentVisibility = "visible";
  const cards = "header.theme, section.block, article.card, nav.parts";
  let checked = 0;
  for (const el of document.body.querySelectorAll("*")) {
    const scroller = el.closest(".scroller");
    if (scroller && scroller !== el) continue;
    const r = el.getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    ++checked;
    if (r.left < -0.5 || r.right > view + 0.5)
      note(`${describe(el)} leaves the viewport: ${r.left.toFixed(1)}..${r.right.toFixed(1)} of ${view}`);
    const card = el.parentElement && el.parentElement.closest(cards);
    if (card) {
      const c = card.getBoundingClientRect();
      if (r.left < c.left - 0.5 || r.right > c.right + 0.5)
        note(`${describe(el)} is wider than its card: ${r.left.toFixed(1)}..${r.right.toFixed(1)} in ${c.left.toFixed(1)}..${c.right.toFixed(1)}`);
    }
    if (scroller !== el && !(el instanceof SVGElement) && el.clientWidth > 0 &&
        el.scrollWidth > el.clientWidth + 1)
      note(`${describe(el)} holds more than it shows: ${el.scrollWidth} px in ${el.clientWidth}`);
  }
  const range = document.createRange();
  let words = 0;
  for (const cell of document.querySelectorAll("th.key")) {
    if (cell.getClientRects().length === 0) continue;
    const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
    for (let node; (node = walker.nextNode());) {
      for (const match of node.data.matchAll(/\S+/g)) {
        if (match[0].length > %(longest)d) continue;
        range.setStart(node, match.index);
        range.setEnd(node, match.index + match[0].length);
        const lines = new Set([...range.getClientRects()].filter(r => r.width > 0).map(r => Math.round(r.top)));
        ++words;
        if (lines.size > 1) note(`the key word "${match[0]}" is broken over ${lines.size} lines`);
      }
    }
  }
  // A layout drawing's labels: no box's border runs through one, and none covers another.
  let labels = 0;
  for (const drawing of document.querySelectorAll("svg.layout")) {
    const edges = [];
    for (const box of drawing.querySelectorAll("rect")) {
      const r = box.getBoundingClientRect();
      edges.push({x1: r.left, x2: r.left, y1: r.top, y2: r.bottom}, {x1: r.right, x2: r.right, y1: r.top, y2: r.bottom},
                 {x1: r.left, x2: r.right, y1: r.top, y2: r.top}, {x1: r.left, x2: r.right, y1: r.bottom, y2: r.bottom});
    }
    // Half a border's stroke, as shown.
    const half = parseFloat(drawing.getAttribute("stroke-width")) / 2 *
                 drawing.getBoundingClientRect().width / drawing.viewBox.baseVal.width;
    const placed = [];
    for (const text of drawing.querySelectorAll("text")) {
      const t = text.getBoundingClientRect();
      ++labels;
      const crossing = edges.find(e => e.x1 - half < t.right && t.left < e.x2 + half &&
                                       e.y1 - half < t.bottom && t.top < e.y2 + half);
      if (crossing) note(`a border crosses the layout label "${text.textContent}"`);
      if (placed.some(p => p.left < t.right && t.left < p.right && p.top < t.bottom && t.top < p.bottom))
        note(`the layout label "${text.textContent}" covers another`);
      placed.push(t);
    }
  }
  return {problems, checked, words, labels};
})()
""".replace("%(longest)d", str(LONGEST_KEPT_WORD))

# What a reader who types into the filter box sees: the rows shown, and the cards and sections.
FILTER = r"""
((text) => {
  const box = document.querySelector("input.filter");
  box.value = text;
  box.dispatchEvent(new Event("input"));
  const shown = el => el.getClientRects().length > 0;
  const count = selector => [...document.querySelectorAll(selector)].filter(shown).length;
  return {
    rows: count(".row"),
    rowsWithText: [...document.querySelectorAll(".row")].filter(shown)
      .filter(row => row.textContent.toLowerCase().includes(text.toLowerCase())).length,
    palette: count("ul.palette li"),
    keysAlone: count("article.card.keys-alone .row"),
    cards: count("article.card"),
    emptyCards: [...document.querySelectorAll("article.card, tbody")].filter(shown)
      .filter(card => card.querySelector(".row") && ![...card.querySelectorAll(".row")].some(shown)).length,
    parts: count("section.part"),
    groups: count("table.compare tbody"),
  };
})
"""


# The gallery's cards: how many, how many share the first row, and the narrowest drawn window.
GALLERY = r"""
(() => {
  const cards = [...document.querySelectorAll("article.theme-card")];
  const top = cards.length ? cards[0].getBoundingClientRect().top : 0;
  return {
    cards: cards.length,
    firstRow: cards.filter(card => Math.abs(card.getBoundingClientRect().top - top) < 1).length,
    narrowest: Math.min(...cards.map(card => card.querySelector("svg.host").getBoundingClientRect().width)),
  };
})()
"""


# A text that only one part of the page holds, and no colour.
ONE_MODULE_TEXT = {"default": "BlinkMs", "huge": "Panel number 42"}


class Failures:
    def __init__(self):
        self.lines = []

    def check(self, condition, text):
        if not condition:
            self.lines.append(text)
            print("FAIL:", text)


def try_filter(browser, failures, page, width):
    everything = browser.evaluate(FILTER + '("")')
    if page == "compare":
        # A key that some themes set: the other groups leave, the rows left all hold it.
        seen = browser.evaluate(FILTER + '("SelectionInactive")')
        failures.check(0 < seen["rows"] == seen["rowsWithText"] and seen["groups"] == 1,
                       f"compare at {width}: filter shows {seen}")
        failures.check(seen["emptyCards"] == 0, f"compare at {width}: filter leaves empty groups: {seen}")
    else:
        # A colour that the palette and the common part's card both hold, and some cards besides;
        # the key-alone card links to that card instead of showing the value again.
        seen = browser.evaluate(FILTER + '("#0078D7")')
        failures.check(seen["palette"] == 1, f"{page} at {width}: filtered palette {seen}")
        failures.check(seen["keysAlone"] == 0, f"{page} at {width}: filtered key-alone card {seen}")
        failures.check(seen["rows"] == seen["rowsWithText"] and seen["rows"] < everything["rows"],
                       f"{page} at {width}: filter leaves rows without the text: {seen}")
        failures.check(seen["emptyCards"] == 0 and seen["cards"] < everything["cards"],
                       f"{page} at {width}: filter leaves empty cards: {seen}")
        # A key of one module only: the other parts leave, and the palette.
        seen = browser.evaluate(FILTER + f'("{ONE_MODULE_TEXT[page]}")')
        failures.check(0 < seen["rows"] == seen["rowsWithText"] and seen["parts"] == 1 and
                       seen["palette"] == 0 and seen["emptyCards"] == 0,
                       f"{page} at {width}: filter leaves parts without the text: {seen}")
    back = browser.evaluate(FILTER + '("")')
    failures.check(back == everything, f"{page} at {width}: clearing the filter gives {back}")


# The compare table's header row and key column stay in view while it scrolls both ways; the
# "only differences" switch hides the rows that are the same in every theme.
COMPARE_SCROLL = r"""
(() => {
  const scroller = document.querySelector(".scroller");
  const box = scroller.getBoundingClientRect();
  scroller.scrollTo(scroller.scrollWidth, 400);
  const head = document.querySelector("table.compare thead th:nth-child(3)").getBoundingClientRect();
  const key = document.querySelector("table.compare tbody tr.row:nth-child(6) th.key").getBoundingClientRect();
  scroller.scrollTo(0, 0);
  return {scrolls: scroller.scrollWidth > scroller.clientWidth, headTop: head.top - box.top,
          keyLeft: key.left - box.left};
})()
"""

ONLY_DIFFERENCES = r"""
(() => {
  const shown = el => el.getClientRects().length > 0;
  const rows = () => [...document.querySelectorAll("table.compare .row")].filter(shown);
  const before = rows().length;
  const same = document.querySelectorAll("table.compare .row.same").length;
  document.querySelector("label.only-differences").click();
  const after = rows();
  const result = {before, same, after: after.length,
                  sameShown: after.filter(row => row.classList.contains("same")).length,
                  emptyGroups: [...document.querySelectorAll("table.compare tbody")].filter(shown)
                    .filter(group => !group.querySelector(".row:not(.same)")).length};
  document.querySelector("label.only-differences").click();
  result.restored = rows().length;
  return result;
})()
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    work = os.path.realpath(args.work)
    environment = dict(os.environ, ORVEXA_HOME=os.path.join(work, "store"),
                       HOME=os.path.join(work, "home"))
    os.makedirs(environment["ORVEXA_HOME"])
    os.makedirs(environment["HOME"])
    huge_skins, compare_skins = os.path.join(work, "huge-skins"), os.path.join(work, "compare-skins")
    huge_theme(huge_skins)
    compared_themes(compare_skins)

    pages = {
        "default": ["--skins", args.examples, "preview", "Default"],
        "huge": ["--skins", huge_skins, "preview", "huge"],
        "compare": ["--skins", compare_skins, "preview", "--all"],
    }
    failures = Failures()
    for name, arguments in pages.items():
        output = os.path.join(work, name + ".html")
        started = time.monotonic()
        subprocess.run([args.tool, *arguments, "-o", output], check=True, env=environment,
                       stdout=subprocess.DEVNULL)
        print(f"{name}: {os.path.getsize(output)} bytes, written in "
              f"{time.monotonic() - started:.2f} s")
    with open(os.path.join(work, "huge.html"), encoding="utf-8") as stream:
        huge = stream.read()
    with open(os.path.join(huge_skins, "huge", "main", "images", "photo.png"), "rb") as stream:
        photo_uri = "data:image/png;base64," + base64.b64encode(stream.read()).decode()
    failures.check(huge.count(photo_uri) == 1,
                   f"huge page holds the photo {huge.count(photo_uri)} times, not once")
    compare_size = os.path.getsize(os.path.join(work, "compare.html"))
    failures.check(compare_size < COMPARE_PAGE_BOUND,
                   f"compare page of 24 themes is {compare_size} bytes, over {COMPARE_PAGE_BOUND}")

    browser = Browser(args.chromium, os.path.join(work, "profile"))
    try:
        for width in WIDTHS:
            browser.resize(width)
            for name in pages:
                page = os.path.join(work, name + ".html")
                # Timed for the log only: a busy machine renders slower, and that is no fault.
                seconds = browser.load(page)
                started = time.monotonic()
                layout = browser.evaluate(LAYOUT_CHECK)
                print(f"{name} at {width}: rendered in {seconds:.2f} s; {layout['checked']} "
                      f"boxes, {layout['words']} key words and {layout['labels']} layout labels checked in "
                      f"{time.monotonic() - started:.2f} s")
                for problem in layout["problems"]:
                    failures.check(False, f"{name} at {width}: {problem}")
                browser.screenshot(os.path.join(work, f"{name}-{width}.png"), height=SHOT_HEIGHT)
                try_filter(browser, failures, name, width)
                if name == "compare":
                    gallery = browser.evaluate(GALLERY)
                    failures.check(gallery["cards"] == 24 and gallery["narrowest"] >= 240 and
                                   (width != 1400 or gallery["firstRow"] >= 4),
                                   f"compare at {width}: the gallery gives {gallery}")
                    differences = browser.evaluate(ONLY_DIFFERENCES)
                    failures.check(
                        differences["same"] > 0 and differences["sameShown"] == 0 and
                        differences["after"] == differences["before"] - differences["same"] and
                        differences["emptyGroups"] == 0 and
                        differences["restored"] == differences["before"],
                        f"compare at {width}: only differences gives {differences}")
                    if width != 420:
                        scroll = browser.evaluate(COMPARE_SCROLL)
                        failures.check(scroll["scrolls"] and abs(scroll["headTop"]) < 1 and
                                       abs(scroll["keyLeft"]) < 1,
                                       f"compare at {width}: sticky header and keys {scroll}")
        browser.resize(1280)
        browser.load(os.path.join(work, "default.html"))
        browser.screenshot(os.path.join(work, "preview.png"), height=2000)
    finally:
        browser.close()
    if failures.lines:
        print(f"{len(failures.lines)} failure(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
