#!/usr/bin/env python3
"""Frame time of the web build in headless Chromium: the bot plays one level
from --level (24, the elephant, by default) and the run report's frame_ms,
levels and models are printed as JSON. The desktop's counterpart is
`kestrabo --autoplay --start-level 24 --levels 1 --report r.json` (with
--headless for --headless here, whose state_hash must then be the same)."""
import argparse
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from web_smoke import HEIGHT, WIDTH, serve  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build-web")
    parser.add_argument("--level", type=int, default=24)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--headless", action="store_true", help="the simulation alone, without drawing")
    parser.add_argument("--timeout", type=float, default=600)
    args = parser.parse_args()
    server = serve(args.dir)
    browser = Browser(WIDTH, HEIGHT)
    try:
        port = server.server_address[1]
        browser.page("Page.navigate", url=f"http://127.0.0.1:{port}/?autoplay={args.level}&seed={args.seed}"
                     + ("&headless=1" if args.headless else ""))
        ended = browser.wait_console("kestrabo: the run ended", args.timeout)
        if ended is None:
            print("the run did not end in time", file=sys.stderr)
            return 1
        report = json.loads(browser.evaluate("FS.readFile('/tmp/report.json', {encoding: 'utf8'})"))
        keep = ("exit_code", "frames", "frame_ms", "wall_s", "renderer", "models", "results", "voxels_knocked",
                "state_hash")
        print(json.dumps({k: report.get(k) for k in keep}, indent=2))
        return report.get("exit_code", 1)
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(browser.profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
