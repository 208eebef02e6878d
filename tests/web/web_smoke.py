#!/usr/bin/env python3
"""The web build in headless Chromium, as a phone (390x844 CSS pixels at a
pixel ratio of 3, touch) and as a 540x960 window (the mouse, a browser
without IndexedDB): the page loads, the first level gets ready and its
screenshot shows the animal against the lawn and the sky, the demonstration
card's button closes it, a pull aimed at the middle of the model knocks
voxels off, pulls aimed at its narrowest part above the middle cut a part
off, which pays coins, and the music, left out of the first download,
comes after the level stood. On the phone a second tab refuses to play, and a
reload right after the coins were saved, with the server gone, plays from
what the service worker kept and starts from the coins; the window's
browser keeps the progress in memory and says so, and a wrong address and a
browser too old for the game each get a page that says what is wrong.

Every position comes from the game's own description of its screen (where
the handle, the card's button, the model and the aim stand), so the pulls
aim where they mean to at any viewport. With --screenshots DIR it also
saves the pictures."""
import argparse
import io
import os
import re
import shutil
import sys
import threading
import time

from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "scripts", "web"))
from cdp import Browser  # noqa: E402
from serve import make_server  # noqa: E402

# The window the frame-time script opens.
WIDTH, HEIGHT = 540, 960

# (name, CSS width, CSS height, device pixel ratio, a phone with touch)
VIEWPORTS = [("phone", 390, 844, 3, True), ("window", WIDTH, HEIGHT, 1, False)]


def serve(directory):
    """The game's files on a free port of 127.0.0.1, as make web-serve serves them."""
    server = make_server(directory)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def latest(console, pattern):
    """The newest console line that contains `pattern`, or None."""
    return next((text for _, text in reversed(console) if pattern in text), None)


def said_at(console, pattern):
    """When the first console line that contains `pattern` came, or None."""
    return next((t for t, text in console if pattern in text), None)


def number(line, pattern):
    m = re.search(pattern, line or "")
    return int(m.group(1)) if m else -1


def knocked(line):
    return number(line, r"voxels knocked (\d+)")


def earned(line):
    return number(line, r", coins (\d+)")


def coins(line):
    return number(line, r"starting coins (\d+)")


class Run:
    """One viewport's run in a browser of its own."""

    def __init__(self, name, browser, shots, mobile, server):
        self.name = name
        self.server = server
        self.b = browser
        self.shots = shots
        self.mobile = mobile
        self.failures = []
        self.passed = 0
        self.console_tail = []
        self.t0 = time.monotonic()

    def stage(self, what):
        print(f"{self.name}: {time.monotonic() - self.t0:5.1f} s {what}", flush=True)

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failures.append(f"{self.name}: {what}")
            print(f"FAIL: {self.name}: {what}", flush=True)
        return ok

    def picture(self, label):
        if self.shots:
            self.b.screenshot(os.path.join(self.shots, f"{self.name}-{label}.png"))

    # -- the page and the game's screen --------------------------------------

    def load(self, url, since):
        self.b.page("Page.navigate", url=url)
        return self.b.wait_console("kestrabo: ready to shoot", 150, since)

    def frames(self, n=3):
        """Waits for n of the browser's frames, so the game has handled what came before."""
        self.b.evaluate("new Promise((done) => { let n = %d; const f = () => (--n ? requestAnimationFrame(f) : done());"
                        " requestAnimationFrame(f); })" % n, wait=True)

    def layout(self):
        """The game's screen (ScreenLayout), with the canvas's place on the page."""
        got = self.b.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                              " return {game: Module.kestraboLayout(), canvas: [r.left, r.top, r.width, r.height]}; })()")
        game = got["game"] or {}
        game["canvas"] = got["canvas"]
        return game

    def wait_layout(self, test, timeout):
        deadline = time.monotonic() + timeout
        while True:
            lay = self.layout()
            if test(lay):
                return lay
            if time.monotonic() > deadline:
                return None
            time.sleep(0.1)

    @staticmethod
    def page_point(lay, p):
        """A point of the game's screen (drawable pixels from the bottom-left) in CSS pixels."""
        (w, h), (left, top, cw, ch) = lay["screen"], lay["canvas"]
        return left + p[0] * cw / w, top + (h - p[1]) * ch / h

    # -- fingers and the mouse ------------------------------------------------

    def press(self, p):
        if self.mobile:
            self.b.touch("touchStart", [p])
        else:
            # A mouse comes to the point before it presses there (SDL presses
            # where the mouse last moved to).
            self.b.hover(*p)
            self.frames(1)
            self.b.mouse("mousePressed", *p)

    def move(self, p):
        if self.mobile:
            self.b.touch("touchMove", [p])
        else:
            self.b.mouse("mouseMoved", *p)

    def release(self, p):
        if self.mobile:
            self.b.touch("touchEnd", [])
        else:
            self.b.mouse("mouseReleased", *p)

    def tap(self, p):
        self.press(p)
        self.frames(2)
        self.release(p)

    def glide(self, start, end, steps=4):
        for i in range(1, steps + 1):
            self.move((start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps))

    def aim_now(self):
        self.frames(2)
        return self.layout().get("aim")

    def pull(self, target):
        """A pull of the handle that aims at `target` (game pixels), let go. The
        aim follows the finger affinely; two probes measure how, and the finger
        then goes where the aim meets the target. True when it did."""
        lay = self.layout()
        finger = self.page_point(lay, lay["handle"])
        self.press(finger)
        self.frames(2)
        start = finger
        finger = (finger[0], finger[1] + 24)  # past the drag threshold, downwards
        self.glide(start, finger)
        a0 = self.aim_now()
        if a0 is None:
            print(f"{self.name}: the handle at {start} took no pull: {self.layout()}")
            self.release(finger)
            return False
        probe = 16.0
        f1 = (finger[0] + probe, finger[1])
        self.move(f1)
        a1 = self.aim_now()
        f2 = (f1[0], f1[1] + probe)
        self.move(f2)
        a2 = self.aim_now()
        if a1 is None or a2 is None:
            self.release(f2)
            return False
        # Aim pixels per CSS pixel of the finger: the columns of the mapping.
        jx = ((a1[0] - a0[0]) / probe, (a1[1] - a0[1]) / probe)
        jy = ((a2[0] - a1[0]) / probe, (a2[1] - a1[1]) / probe)
        det = jx[0] * jy[1] - jy[0] * jx[1]
        finger, aim = f2, a2
        for _ in range(2):  # the mapping is affine: the first step lands, the second corrects the sway
            if abs(det) < 1e-9:
                break
            ex, ey = target[0] - aim[0], target[1] - aim[1]
            dx = (jy[1] * ex - jy[0] * ey) / det
            dy = (jx[0] * ey - jx[1] * ex) / det
            nxt = (finger[0] + dx, finger[1] + dy)
            self.glide(finger, nxt, 3)
            finger = nxt
            aim = self.aim_now() or aim
            if abs(target[0] - aim[0]) < 2 and abs(target[1] - aim[1]) < 2:
                break
        self.frames(2)
        self.picture("aim")
        self.release(finger)
        if abs(target[0] - aim[0]) < 4 and abs(target[1] - aim[1]) < 4:
            return True
        print(f"{self.name}: the aim stopped at {aim} for {target} (probes {a0}, {a1}, {a2}; finger at {finger})")
        return False

    # -- what the picture shows -------------------------------------------------

    def shows_animal(self, lay, png):
        """The model's box holds the model's colours, set apart from the sky above
        and the lawn below it, as the desktop screenshot test asks."""
        img = Image.open(io.BytesIO(png)).convert("RGB")
        (w, h), (left, top, cw, ch) = lay["screen"], lay["canvas"]
        sx, sy = img.width / self.b.evaluate("innerWidth"), img.height / self.b.evaluate("innerHeight")

        def box(x0, y0, x1, y1):  # game pixels to the picture's pixels
            (a, b), (c, d) = self.page_point(lay, (x0, y1)), self.page_point(lay, (x1, y0))
            return int(a * sx), int(b * sy), int(c * sx), int(d * sy)

        def colours(rect):
            return list(img.crop(rect).resize((48, 48)).getdata())

        x0, y0, x1, y1 = lay["model"]
        model = colours(box(x0, y0, x1, y1))
        # The sky: a band high up, under the top row of buttons; the lawn: a
        # band low down, over the bottom one.
        sky = colours(box(0, h * 0.76, w, h * 0.84))
        lawn = colours(box(0, h * 0.12, w, h * 0.2))

        def is_sky(c):
            return c[2] > c[0] + 20 and c[2] > 110

        def is_lawn(c):
            return c[1] > c[0] + 12 and c[1] > c[2] + 12

        def share(px, test):
            return sum(1 for c in px if test(c)) / len(px)

        animal = share(model, lambda c: not is_sky(c) and not is_lawn(c))
        distinct = len({(c[0] >> 4, c[1] >> 4, c[2] >> 4) for c in model if not is_sky(c) and not is_lawn(c)})
        print(f"{self.name}: sky {share(sky, is_sky):.0%} of its band, lawn {share(lawn, is_lawn):.0%} of its band, "
              f"the animal {animal:.0%} of its box in {distinct} colours", flush=True)
        self.check(share(sky, is_sky) > 0.6, "no sky above the model")
        self.check(share(lawn, is_lawn) > 0.6, "no lawn below the model")
        return self.check(animal > 0.15 and distinct >= 8, f"no animal in its box: {animal:.0%}, {distinct} colours")

    # -- the run ------------------------------------------------------------------

    def stopped_page(self, session=None):
        """The title and text of the page shown in the game's place, or None."""
        expr = ("(() => { const s = document.getElementById('stopped');"
                " return s && s.style.display === 'block' ? s.innerText : null; })()")
        return self.b.evaluate(expr) if session is None else self.b.evaluate_in(session, expr)

    def wait_stopped(self, timeout, session=None):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            text = self.stopped_page(session)
            if text:
                return text
            time.sleep(0.2)
        return None

    def progress_line(self, since, test, timeout):
        """The first progress line after `since` that passes `test`, or None."""
        deadline = time.monotonic() + timeout
        while True:
            for t, text in list(self.b.console):
                if t >= since and "voxels knocked" in text and test(text):
                    return text
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def coins_line(self, since, timeout):
        """The first progress line after `since` with coins, or None."""
        return self.progress_line(since, lambda text: earned(text) > 0, timeout)

    def play(self, url, phone):
        ready = self.load(url, 0.0)
        self.stage("ready to shoot")
        if not self.check(ready is not None, "the first level never got ready"):
            return
        self.check(coins(ready) == 0, f"a new player did not start with 0 coins: {ready}")
        notice = self.b.evaluate("document.getElementById('notice').textContent")
        if phone:
            self.check(not notice, f"the page showed a notice: {notice}")
        else:
            # This browser has no IndexedDB: the game plays, and the page says
            # the progress lasts as long as the page.
            self.check("keeps no data" in (notice or ""), f"no word that the progress stays in memory: {notice}")

        # A new player's first level opens with the slingshot's demonstration:
        # its card comes up, and its button hands the slingshot over once the
        # demonstrated pull has glided back.
        lay = self.wait_layout(lambda g: g.get("ok") and g.get("model"), 30)
        if not self.check(lay is not None, "the demonstration's card never came up"):
            return
        self.picture("first-level")
        self.stage("the card is up")
        self.tap(self.page_point(lay, lay["ok"]))
        lay = self.wait_layout(lambda g: g.get("pullable"), 20)
        if not self.check(lay is not None, "the card's button never handed the slingshot over"):
            return
        self.shows_animal(lay, self.b.screenshot(os.path.join(self.shots, f"{self.name}-ready.png")
                                                 if self.shots else None))

        self.stage("the slingshot is handed over")
        # The middle of the model: a row halfway up, halfway across.
        rows = lay["rows"]
        x0, y0, x1, y1 = lay["model"]

        def row_y(i):
            return y0 + (i + 0.5) * (y1 - y0) / len(rows)

        mid = len(rows) // 2
        while mid < len(rows) and not rows[mid]:
            mid += 1
        since = time.monotonic()
        # A bird crossing in front may take the ball (and give its reward):
        # then the next ball goes to the middle again, five at most.
        line, n = None, 0
        while line is None and n < 5:
            n += 1
            # A ball goes when no bird flies (one that comes during its
            # flight may still take it: then the next one goes).
            lay = self.wait_layout(lambda g: g.get("pullable") and g.get("model") and not g.get("birds"), 15) or lay
            self.check(self.pull(((rows[mid][0] + rows[mid][1]) / 2, row_y(mid))),
                       "the aim never met the model's middle")
            self.stage(f"pull {n} at the middle")
            self.check(self.b.wait_console(f"kestrabo: shots {n},", 20, since) is not None, "the pull fired no ball")
            line = self.progress_line(since, lambda text: knocked(text) > 0, 10)  # the ball's flight and its blast
        self.check(line is not None, f"the ball knocked no voxels off: {latest(self.b.console, 'voxels knocked')}")
        got = line if earned(line) > 0 else None
        self.picture("blast")

        # Above the middle, the model's narrowest part (a neck, a thin body),
        # at its lowest row: balls there cut off all that stands above, and a
        # part of 20 voxels or more pays as many coins.
        for n in range(n + 1, n + 7):
            if got:
                break
            lay = self.wait_layout(lambda g: g.get("pullable") and g.get("model") and not g.get("birds"), 15) or \
                self.wait_layout(lambda g: g.get("pullable") and g.get("model"), 5)
            if lay is None:
                break
            rows = lay["rows"]
            x0, y0, x1, y1 = lay["model"]
            upper = [i for i in range(len(rows) // 2, len(rows) - 2) if rows[i]]
            if not upper:
                break
            thinnest = min(rows[r][1] - rows[r][0] for r in upper)
            i = min(r for r in upper if rows[r][1] - rows[r][0] <= 2 * thinnest + 1)
            self.pull(((rows[i][0] + rows[i][1]) / 2, row_y(i)))
            self.stage(f"pull {n} at the thinnest row above the middle, {i}")
            self.b.wait_console(f"kestrabo: shots {n},", 20, since)
            # The search for cut-off parts runs four times a second.
            got = self.coins_line(since, 2.5)
        self.stage("coins came" if got else "no coins came")
        self.check(got is not None, f"no part was cut off for coins: {latest(self.b.console, 'voxels knocked')}")
        # The music is no part of the first download: the page fetches it
        # once the level stands, and the game plays it from then on.
        came = self.b.wait_console("kestrabo: the late files came", 30)
        self.check(came is not None and latest(self.b.console, "sounds have come since the start") is not None,
                   f"the music never came: {came or latest(self.b.console, 'music')}")
        late = said_at(self.b.console, "kestrabo: the late files came")
        self.check(late is None or late > said_at(self.b.console, "kestrabo: ready to shoot"),
                   "the music was fetched before the first level stood")
        errors = [t for _, t in self.b.console if t.startswith("exception:") or "Aborted" in t]
        self.check(not errors, f"the page threw: {errors[:3]}")
        if not phone or not got:
            return

        # A second tab of the game shares its stores: it does not play.
        tab, session = self.b.open_tab(url)
        text = self.wait_stopped(20, session)
        self.check(text and "open in another tab" in text, f"a second tab did not refuse to play: {text}")
        self.b.close_tab(tab)
        self.stage("a second tab refused")

        # The coins survive a reload of the page right after they were saved
        # (the game saves them as they land); and the page kept its files for
        # its service worker, so the reload plays with the server gone.
        self.check(self.b.evaluate("filesKept", wait=True), "the page did not keep its files for offline play")
        self.server.shutdown()
        self.server.server_close()
        since = time.monotonic()
        again = self.load(url, since)
        self.check(again is not None, "with no network the reloaded page did not start the game")
        self.check(coins(again) >= earned(got), f"the reload lost the {earned(got)} coins just saved: {again}")
        self.picture("reloaded")
        self.stage("reloaded offline")

        # Turned sideways, the phone is asked to turn upright.
        upright = "getComputedStyle(document.getElementById('upright')).display"
        self.check(self.b.evaluate(upright) == "none", "an upright phone was asked to turn upright")
        self.b.emulate(844, 390, 3, True)
        self.frames(2)
        self.check(self.b.evaluate(upright) != "none", "a phone held sideways was not asked to turn upright")
        self.stage("asked to turn upright")

    def refusals(self, url):
        """What the page shows where the game cannot run: a wrong address, a
        browser too old for it."""
        self.b.page("Page.navigate", url=url + "?autoplay=1&levels=0")
        text = self.wait_stopped(90)
        self.check(text and "levels" in text, f"a wrong address did not say what is wrong: {text}")
        tab, session = self.b.open_tab(url, before="WebAssembly.validate = () => false;")
        text = self.wait_stopped(20, session)
        self.check(text and "too old" in text, f"a browser without the WebAssembly it needs was not told: {text}")
        self.b.close_tab(tab)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build-web", help="the web build")
    parser.add_argument("--screenshots", help="a folder for pictures of the run")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--only", choices=[v[0] for v in VIEWPORTS], help="one viewport alone")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.dir, "kestrabo.wasm")):
        print(f"web test: no web build in {args.dir} (make web)")
        return 1
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
    started = time.monotonic()
    # The viewports play at the same time, each in a browser of its own:
    # the test takes as long as the longer of the two.
    chosen = [v for v in VIEWPORTS if not args.only or v[0] == args.only]
    runs = {}

    def play(viewport):
        runs[viewport[0]] = play_viewport(args, *viewport)

    threads = [threading.Thread(target=play, args=(v,)) for v in chosen]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    passed, failures = 0, []
    for name, *_ in chosen:
        run = runs.get(name)
        if run is None:
            failures.append(f"{name}: the run could not start")
            continue
        if run.failures:
            print(f"{run.name}: the page's console, last lines:")
            for line in run.console_tail:
                print(f"  {line}")
        passed += run.passed
        failures += run.failures
    print(f"web test: {time.monotonic() - started:.1f} s")
    print(f"{passed} passed, {len(failures)} failed")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


def play_viewport(args, name, width, height, scale, mobile):
    """One viewport's run, with a server of its own: another origin, and the
    phone's run stops it to play offline."""
    t0 = time.monotonic()
    server = serve(args.dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = Browser(width, height, chromium=args.chromium)
    run = Run(name, browser, args.screenshots, mobile, server)
    try:
        browser.emulate(width, height, scale, mobile)
        if not mobile:
            # The window is a browser without IndexedDB.
            browser.page("Page.addScriptToEvaluateOnNewDocument",
                         source="Object.defineProperty(window, 'indexedDB', {value: undefined});")
        run.play(url, phone=mobile)
        if not mobile:
            run.refusals(url)
    except Exception as e:  # a page that stopped answering is a failure, with its console
        run.check(False, f"the run broke off: {e!r}")
    finally:
        run.console_tail = [text for _, text in browser.console[-25:]]
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)
    print(f"{name} ({width}x{height} at {scale}): {time.monotonic() - t0:.1f} s", flush=True)
    return run


if __name__ == "__main__":
    sys.exit(main())
