#!/usr/bin/env python3
"""Frames a second of the web build at a phone's size (390x844 at a pixel
ratio of 3) while the bot plays the first level, and the drawing buffer's
size: the browser's animation frames counted over --seconds once the level
is ready. --full-ratio draws at the device's whole pixel ratio instead of
the page's cap, to compare. Prints JSON."""
import argparse
import json
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from cdp import Browser  # noqa: E402
from web_smoke import serve  # noqa: E402

# Run ahead of the page: its Module is handed a pixel ratio of the device's own.
FULL_RATIO = """Object.defineProperty(window, 'Module', {configurable: true,
  set(m) { m.kestraboPixelRatio = () => devicePixelRatio; this.kestraboModule = m; },
  get() { return this.kestraboModule; }});"""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build-web")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--full-ratio", action="store_true")
    args = parser.parse_args()
    server = serve(args.dir)
    browser = Browser(390, 844)
    try:
        browser.emulate(390, 844, 3, True)
        if args.full_ratio:
            browser.page("Page.addScriptToEvaluateOnNewDocument", source=FULL_RATIO)
        browser.page("Page.navigate", url=f"http://127.0.0.1:{server.server_address[1]}/?autoplay=1&levels=1&seed=1")
        if browser.wait_console("kestrabo: ready to shoot", 150) is None:
            print("the first level never got ready", file=sys.stderr)
            return 1
        fps = browser.evaluate(
            "new Promise((done) => { let n = 0; const t0 = performance.now(); const f = (t) => {"
            f" n++; if (t - t0 < {args.seconds * 1000}) requestAnimationFrame(f);"
            " else done(n / ((t - t0) / 1000)); }; requestAnimationFrame(f); })", wait=True)
        size = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
        print(json.dumps({"fps": round(fps, 1), "drawing_buffer": size, "full_ratio": args.full_ratio}))
        return 0
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
