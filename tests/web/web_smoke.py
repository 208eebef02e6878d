#!/usr/bin/env python3
"""The web build in headless Chromium: the page loads, the first level gets
ready, a finger's drag on the slingshot fires a ball that knocks voxels off,
the coins it earned are stored in IndexedDB, and a reload of the page starts
from them. With --screenshots DIR it also saves pictures of the first level,
the aim, the blast and the shop."""
import argparse
import functools
import http.server
import os
import re
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

WIDTH, HEIGHT = 540, 960


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, fmt, *args):
        pass


def serve(directory):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Run:
    def __init__(self, browser, shots):
        self.b = browser
        self.shots = shots
        self.failures = []
        self.passed = 0

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failures.append(what)
            print(f"FAIL: {what}", flush=True)
        return ok

    def picture(self, name):
        if self.shots:
            self.b.screenshot(os.path.join(self.shots, name + ".png"))

    def canvas_point(self, fx, fy):
        """A point of the game's canvas, as fractions of its width and height, in page pixels."""
        r = self.b.evaluate("(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()")
        return r[0] + fx * r[2], r[1] + fy * r[3]

    def load(self, url, since):
        self.b.page("Page.navigate", url=url)
        return self.b.wait_console("kestrabo: ready to shoot", 120, since)

    def drag(self, start, end, steps=10):
        # One finger: down on the slingshot's handle, pulled back, let go.
        (x0, y0), (x1, y1) = start, end
        self.b.touch("touchStart", [(x0, y0)])
        for i in range(1, steps + 1):
            time.sleep(0.04)
            self.b.touch("touchMove", [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)])
        self.picture("2-aim")
        self.b.touch("touchEnd", [])

    def copies(self):
        """How many copies of the data folder into IndexedDB the page finished."""
        return self.b.evaluate("syncsDone")

    def stored(self, after, timeout=30):
        """Waits for a finished copy into IndexedDB beyond the first `after`, none running."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.b.evaluate(f"syncsDone > {after} && !syncing && !syncAgain"):
                return True
            time.sleep(0.1)
        return False


def knocked(line):
    m = re.search(r"voxels knocked (\d+)", line or "")
    return int(m.group(1)) if m else 0


def coins(line):
    m = re.search(r"starting coins (\d+)", line or "")
    return int(m.group(1)) if m else -1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build-web", help="the web build")
    parser.add_argument("--screenshots", help="a folder for pictures of the run")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.dir, "kestrabo.wasm")):
        print(f"web test: no web build in {args.dir} (make web)")
        return 1
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    server = serve(args.dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    started = time.monotonic()
    browser = Browser(WIDTH, HEIGHT, chromium=args.chromium)
    run = Run(browser, args.screenshots)
    try:
        browser.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        ready = run.load(url, 0.0)
        if not run.check(ready is not None, "the first level never got ready"):
            return 1
        run.check(coins(ready) == 0, f"a new player did not start with 0 coins: {ready}")
        time.sleep(1.0)
        run.picture("1-first-level")

        # The slingshot's handle sits low in the middle; a short pull lobs
        # the ball into the animal.
        since = time.monotonic()
        copies = run.copies()
        handle = run.canvas_point(0.5, 0.78)
        run.drag(handle, (handle[0], handle[1] + 0.045 * HEIGHT))
        shot = browser.wait_console("kestrabo: shots 1", 15, since)
        run.check(shot is not None, "the drag fired no ball")
        deadline = time.monotonic() + 15
        line = shot
        while knocked(line) == 0 and time.monotonic() < deadline:
            line = browser.wait_console("voxels knocked", 1, since) and browser.console[-1][1]
        run.check(knocked(line) > 0, f"the ball knocked no voxels off: {line}")
        time.sleep(0.3)
        run.picture("3-blast")
        errors = [t for _, t in browser.console if t.startswith("exception:") or "Aborted" in t]
        run.check(not errors, f"the page threw: {errors[:3]}")

        if args.screenshots:
            # The shop, through the mouse this time.
            x, y = run.canvas_point(0.1, 0.055)
            browser.mouse("mousePressed", x, y)
            browser.mouse("mouseReleased", x, y)
            time.sleep(1.5)
            run.picture("4-shop")

        # The coins of that shot survive a reload of the page.
        # The game saves its coins a moment after they land.
        run.check(run.stored(copies), "the coins were never copied into IndexedDB")
        since = time.monotonic()
        again = run.load(url, since)
        run.check(again is not None, "the reloaded page never got ready")
        run.check(coins(again) > 0, f"the reload lost the coins earned: {again}")
        run.picture("5-reloaded")
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)
    print(f"web test: {time.monotonic() - started:.1f} s")
    print(f"{run.passed} passed, {len(run.failures)} failed")
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
