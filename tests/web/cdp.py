"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe
(JSON messages ended by a NUL byte on file descriptors 3 and 4), so the
browser test needs nothing beyond Debian's chromium and python3."""
import base64
import json
import os
import subprocess
import tempfile
import threading
import time


class Browser:
    def __init__(self, width, height, chromium="chromium", profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix="kestrabo-web-")
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()
        args = [
            chromium, "--headless=new", "--no-sandbox", "--remote-debugging-pipe",
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
            "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--no-default-browser-check",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            f"--window-size={width},{height}", f"--user-data-dir={self.profile}", "about:blank",
        ]

        def wire():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        self.proc = subprocess.Popen(args, pass_fds=(3, 4), preexec_fn=wire, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, close_fds=True)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._next = 0
        self._replies = {}
        self._cond = threading.Condition()
        self.console = []  # (time, text) of every console line and uncaught exception
        self.listeners = []  # called with (method, params) of every other event
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Runtime.enable", "Page.enable"):
            self.call(domain, session=True)

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self._from_chrome, 1 << 16)
            if not chunk:
                break
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                with self._cond:
                    if "id" in msg:
                        self._replies[msg["id"]] = msg
                    elif msg.get("method") == "Runtime.consoleAPICalled":
                        text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
                        self.console.append((time.monotonic(), text))
                    elif msg.get("method") == "Runtime.exceptionThrown":
                        d = msg["params"]["exceptionDetails"]
                        self.console.append((time.monotonic(), "exception: " + d.get("exception", {}).get(
                            "description", d.get("text", ""))))
                    elif "method" in msg:
                        for listener in self.listeners:
                            listener(msg["method"], msg.get("params", {}))
                    self._cond.notify_all()

    def call(self, method, session=False, timeout=60, **params):
        with self._cond:
            self._next += 1
            ident = self._next
        msg = {"id": ident, "method": method, "params": params}
        if session:
            msg["sessionId"] = session if isinstance(session, str) else self.session
        os.write(self._to_chrome, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                left = deadline - time.monotonic()
                if left <= 0 or not self._cond.wait(left):
                    if ident not in self._replies:
                        raise TimeoutError(method)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def page(self, method, **params):
        return self.call(method, session=True, **params)

    def evaluate(self, expression, wait=False):
        """The value of `expression` in the page; with `wait`, of the promise it gives."""
        reply = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        if "exceptionDetails" in reply:
            raise RuntimeError(f"{expression}: {reply['exceptionDetails'].get('text')}")
        return reply.get("result", {}).get("value")

    def open_tab(self, url, before=None):
        """A second tab of the browser at `url` (with the script `before` run ahead of the page's own)."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Page.enable", session=session)
        if before:
            self.call("Page.addScriptToEvaluateOnNewDocument", session=session, source=before)
        self.call("Page.navigate", session=session, url=url)
        return target, session

    def close_tab(self, target):
        self.call("Target.closeTarget", targetId=target)

    def evaluate_in(self, session, expression):
        reply = self.call("Runtime.evaluate", session=session, expression=expression, returnByValue=True)
        return reply.get("result", {}).get("value")

    def emulate(self, width, height, scale, mobile):
        """A device's viewport: its size in CSS pixels, its pixel ratio and, for a phone, touch."""
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile)
        self.page("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5 if mobile else 1)

    def wait_console(self, pattern, timeout, since=0.0):
        """The first console line after `since` that contains `pattern`, or None."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for t, text in self.console:
                    if t >= since and pattern in text:
                        return text
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._cond.wait(min(left, 0.5))

    def screenshot(self, path=None):
        """The page as PNG bytes in device pixels, also written to `path` when given."""
        data = base64.b64decode(self.page("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return data

    def mouse(self, kind, x, y):
        self.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                  buttons=1 if kind != "mouseReleased" else 0, clickCount=1)

    def hover(self, x, y):
        """The mouse moved to (x, y) with no button down, as a hand moves it before a click."""
        self.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="none", buttons=0)

    def touch(self, kind, points):
        self.page("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": 0} for x, y in points])

    def close(self):
        try:
            self.call("Browser.close", timeout=3)
        except Exception:
            pass
        try:
            self.proc.wait(3)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
