#!/usr/bin/env python3
"""What a first visit downloads before the first level is ready, and how
long it takes, at a phone's size (390x844 at a pixel ratio of 3) from the
local server of make web-serve: the bytes the server sent for each file
(as sent, compressed or not) until the game's "ready to shoot" line,
and the seconds from the page's request to that line. With --plain the
server sends no precompressed files. Prints JSON."""
import argparse
import functools
import http.server
import json
import os
import shutil
import sys
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "scripts", "web"))
from cdp import Browser  # noqa: E402
from serve import GameFilesHandler  # noqa: E402


def most_time(profile, count=40):
    """The functions with the most processor time of their own, in seconds."""
    nodes = {node["id"]: node for node in profile["nodes"]}
    spent = {}
    deltas = profile.get("timeDeltas", [])
    for sample, delta in zip(profile.get("samples", []), deltas[1:] + [0]):
        frame = nodes[sample]["callFrame"]
        name = frame["functionName"] or f"({frame['url'].rsplit('/', 1)[-1]})"
        spent[name] = spent.get(name, 0) + delta / 1e6
    ranked = sorted(spent.items(), key=lambda item: -item[1])[:count]
    return [f"{seconds:6.2f} {name}" for name, seconds in ranked]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build-web")
    parser.add_argument("--plain", action="store_true", help="ask for no compressed files")
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--timeline", action="store_true", help="also when each file came and each console line")
    parser.add_argument("--profile", metavar="FILE",
                        help="record the page's processor time until the line into FILE (.cpuprofile) and "
                             "name the functions that took most (a build linked with --profiling-funcs names "
                             "the game's own)")
    args = parser.parse_args()
    lock = threading.Lock()
    sent = {}

    class Counting(GameFilesHandler):
        def send_file(self, body):
            write = self.wfile.write

            def counted(data):
                with lock:
                    name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
                    sent[name] = sent.get(name, 0) + len(data)
                return write(data)

            self.wfile.write = counted
            super().send_file(body)

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Counting, directory=os.path.abspath(args.dir)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Browser(390, 844)
    try:
        browser.emulate(390, 844, 3, True)
        browser.page("Network.enable")
        if args.plain:
            browser.page("Network.setExtraHTTPHeaders", headers={"Accept-Encoding": "identity"})
        if args.profile:
            browser.page("Profiler.enable")
            browser.page("Profiler.setSamplingInterval", interval=500)
            browser.page("Profiler.start")
        port = server.server_address[1]
        started = time.monotonic()
        browser.page("Page.navigate", url=f"http://127.0.0.1:{port}/")
        ready = browser.wait_console("kestrabo: ready to shoot", args.timeout, started)
        if ready is None:
            print("the first level never got ready", file=sys.stderr)
            return 1
        seconds = time.monotonic() - started
        with lock:
            files = dict(sent)
        result = {"seconds_to_ready": round(seconds, 2), "bytes": sum(files.values()), "files": files}
        if args.timeline:
            # Where the seconds went: when each file had come, and when the
            # game said each of its lines, in seconds from the request.
            came = browser.evaluate("JSON.stringify(performance.getEntriesByType('navigation').concat("
                                    "performance.getEntriesByType('resource')).map((e) => "
                                    "[e.name.split('/').pop() || 'index.html', e.startTime, e.responseEnd]))")
            result["files_came"] = {}
            for name, start, end in json.loads(came):
                # The first time only: the page asks again to keep the files for offline play.
                result["files_came"].setdefault(name, [round(start / 1000, 2), round(end / 1000, 2)])
            result["console"] = [f"{t - started:6.2f} {text}" for t, text in browser.console if t >= started]
        if args.profile:
            profile = browser.page("Profiler.stop")["profile"]
            with open(args.profile, "w") as f:
                json.dump(profile, f)
            result["most_time"] = most_time(profile)
        print(json.dumps(result, indent=2))
        return 0
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
