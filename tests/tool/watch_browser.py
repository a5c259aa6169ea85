#!/usr/bin/python3
"""veneerkit watch as an author sees it: its live page open in headless Chromium (driven through
the DevTools protocol) follows each save without a reload by hand, saved in place and by rename
in turn. Prints how long each save took to reach the page (from the write to the second frame
drawn after the frame's page holds the new value) and their median; bench/run-watch-bench.sh
gives the same figures. No time is held: each save only has to arrive.

    watch_browser.py --tool veneerkit --chromium chromium --examples DIR --work DIR [--saves N]
"""

import argparse
import os
import shutil
import statistics
import sys
import time
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from preview_layout import Browser  # noqa: E402 (exits with 77 without python3-websocket)
from watch_test import Watch, check, save_by_rename, save_in_place, FAILURES  # noqa: E402

# Resolves, once the frame shows a page holding the value, with the browser's clock (the same
# wall clock as this script's) at the second frame drawn after.
SEEN = """window.seen = new Promise(done => {
  const frame = document.getElementById('theme');
  const look = () => {
    const page = frame.contentDocument;
    if (page && page.readyState === 'complete' && page.documentElement.innerHTML.includes(%r))
      requestAnimationFrame(() => requestAnimationFrame(() => done(Date.now())));
    else
      requestAnimationFrame(look);
  };
  look();
}); true"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--saves", type=int, default=6)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "store"))
    os.environ["ORVEXA_HOME"] = os.path.join(args.work, "store")
    os.environ["HOME"] = os.path.join(args.work, "home")
    skins = os.path.join(args.work, "skins")
    shutil.copytree(args.examples, skins)
    main_file = os.path.join(skins, "ocean", "main", "skin.ini")

    watch = Watch(types.SimpleNamespace(tool=args.tool, emulator="", path_prefix=""), skins,
                  "Ocean")
    browser = Browser(args.chromium, os.path.join(args.work, "profile"))
    times = []
    try:
        watch.line()
        browser.call("Emulation.setDeviceMetricsOverride", session=True, width=1400,
                     height=1000, deviceScaleFactor=1, mobile=False)
        browser.navigate(f"http://{watch.host}/")
        browser.evaluate(SEEN % "Ocean Demo")
        browser.evaluate("window.seen")
        previous = "HoverColor=rgb(120,190,220)"
        for number in range(1, args.saves + 1):
            value = "#%06X" % (0x102030 + number * 0x010203)
            browser.evaluate(SEEN % value)
            save = save_in_place if number % 2 else save_by_rename
            written = time.time() * 1000
            save(main_file, previous, "HoverColor=" + value)
            previous = "HoverColor=" + value
            shown = browser.evaluate("window.seen")
            times.append(shown - written)
            print(f"save {number} ({save.__name__.replace('_', ' ')}): on the page after "
                  f"{shown - written:.0f} ms", flush=True)
            watch.line()
        line = browser.evaluate("document.getElementById('save').textContent")
        check(line.startswith(f"save {args.saves}: 0 error(s)"), f"the live page's line: {line}")
        browser.screenshot(os.path.join(args.work, "watch.png"))
    finally:
        browser.close()
        watch.stop()
    if times:
        print(f"save-to-page: median {statistics.median(times):.0f} ms, "
              f"{min(times):.0f} to {max(times):.0f} ms over {len(times)} saves")
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
