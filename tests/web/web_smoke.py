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

    def tap(self, point):
        self.b.touch("touchStart", [point])
        time.sleep(0.08)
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


def latest(console, pattern):
    """The newest console line that contains `pattern`, or None."""
    return next((text for _, text in reversed(console) if pattern in text), None)


def knocked(line):
    m = re.search(r"voxels knocked (\d+)", line or "")
    return int(m.group(1)) if m else 0


def earned(line):
    m = re.search(r", coins (\d+)", line or "")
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
        # A new player's first level opens with the slingshot's demonstration:
        # its card comes up over the animal, and "GOT IT" hands the
        # slingshot over once the demonstrated pull has glided back.
        time.sleep(4.0)
        run.picture("1-first-level")
        run.tap(run.canvas_point(0.5, 0.309))
        time.sleep(2.5)
        run.picture("1b-tutorial-closed")

        # The slingshot's handle sits low in the middle; a short pull lobs
        # the ball into the animal. A bird crossing in front may take a ball,
        # so pulls go on, most a little longer (aiming higher up, at the
        # neck, where cut-off parts pay coins), until voxels fell and coins
        # came.
        since = time.monotonic()
        copies = run.copies()
        handle = run.canvas_point(0.5, 0.71)
        pulls = [(0.0, 0.045), (0.0, 0.065), (0.005, 0.07), (-0.005, 0.06), (0.0, 0.075), (0.0, 0.03), (0.01, 0.05),
                 (0.0, 0.055), (-0.01, 0.065), (0.0, 0.07)]
        line = None
        for n, (dx, dy) in enumerate(pulls, start=1):
            run.drag(handle, (handle[0] + dx * WIDTH, handle[1] + dy * HEIGHT))
            shot = browser.wait_console(f"kestrabo: shots {n}", 15, since)
            if n == 1:
                run.check(shot is not None, "the drag fired no ball")
            time.sleep(2.5)
            line = latest(browser.console, "voxels knocked") or line
            if n == 1:
                run.picture("3-blast")
            if knocked(line) > 0 and earned(line) > 0:
                break
        run.check(knocked(line) > 0, f"the balls knocked no voxels off: {line}")
        run.check(earned(line) > 0, f"the balls earned no coins: {line}")
        errors = [t for _, t in browser.console if t.startswith("exception:") or "Aborted" in t]
        run.check(not errors, f"the page threw: {errors[:3]}")
        time.sleep(2.0)  # the coins' save comes a moment after they land
        stored = run.stored(copies)

        if args.screenshots:
            # The shop, through the mouse this time.
            x, y = run.canvas_point(0.1, 0.055)
            browser.mouse("mousePressed", x, y)
            browser.mouse("mouseReleased", x, y)
            time.sleep(1.5)
            run.picture("4-shop")

        # The coins survive a reload of the page: the game saves them a
        # moment after they land, and the page copies the save into IndexedDB.
        run.check(stored, "the coins were never copied into IndexedDB")
        since = time.monotonic()
        again = run.load(url, since)
        run.check(again is not None, "the reloaded page never got ready")
        run.check(coins(again) > 0, f"the reload lost the coins earned: {again}")
        run.picture("5-reloaded")
    finally:
        if run.failures:
            print("the page's console, last lines:")
            for _, text in browser.console[-25:]:
                print(f"  {text}")
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)
    print(f"web test: {time.monotonic() - started:.1f} s")
    print(f"{run.passed} passed, {len(run.failures)} failed")
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
