#!/usr/bin/python3
"""The time to the first shot as a new player meets it.

    scripts/firstshot/first_shot.py [--kestrabo build/kestrabo] [--runs 5] [--window 540x960]

Each run starts the windowed game on a fresh profile under a virtual X
server of its own, pulls the slingshot handle with the real mouse (xdotool)
the moment the game's layout file says it takes a finger, which during the
aiming demonstration of a first start ends the demonstration, lets the ball
fly, closes the window as a player would and reads `first_shot_s` from the
run's report. It prints a line a run and the spread with the machine's load,
and exits 1 when a run had no shot to take or its pull did not end the
demonstration.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def read_layout(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def wait_for(predicate, seconds, step=0.01):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


class Display:
    """An Xvfb server on a display number it picks itself."""

    def __init__(self, width, height, folder):
        read, write = os.pipe()
        self.log = open(os.path.join(folder, "xvfb.log"), "w", encoding="utf-8")
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24"],
                                       pass_fds=(write,), stdout=self.log, stderr=self.log)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("the virtual X server did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}")
        wait_for(lambda: subprocess.run(["xdotool", "getmouselocation"], env=self.env, capture_output=True)
                 .returncode == 0, 5, 0.1)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, capture_output=True)

    def close(self):
        self.server.terminate()
        self.server.wait()
        self.log.close()


def one_run(kestrabo, display, width, height, folder):
    layout = os.path.join(folder, "layout.json")
    report = os.path.join(folder, "report.json")
    load = os.getloadavg()[0]
    with open(os.path.join(folder, "game.log"), "w", encoding="utf-8") as log:
        game = subprocess.Popen([kestrabo, "--data-dir", os.path.join(folder, "data"), "--window", f"{width}x{height}",
                                 "--report", report, "--layout-file", layout], env=display.env, stdout=log, stderr=log)
    try:
        # The handle takes a finger: after the start, or during the aiming
        # demonstration (its card up, its drag under way), when a pull of
        # it is the player's and ends the show.
        def takes_a_pull():
            d = read_layout(layout)
            return d if d and (d["pullable"] or (d["ok"] is not None and d["aim"] is not None)) else None

        d = wait_for(lambda: game.poll() is None and takes_a_pull(), 60)
        pulled = over = False
        if d:
            # Drawable pixels from the bottom, to the window's pixels from the top.
            sx, sy = width / d["screen"][0], height / d["screen"][1]
            x, y = round(d["handle"][0] * sx), round((d["screen"][1] - d["handle"][1]) * sy)
            display.xdotool("mousemove", x, y, "mousedown", 1)
            for step in range(1, 7):
                display.xdotool("mousemove", x, y + step * 20)
                time.sleep(0.03)
            display.xdotool("mouseup", 1)
            pulled = True
            # The demonstration has gone and the next shot can be taken.
            over = bool(wait_for(lambda: (lambda d: d and d["ok"] is None and d["pullable"])(read_layout(layout)), 20))
    finally:
        # Closing the window ends the run with its report written.
        if game.poll() is None:
            game.terminate()
        try:
            game.wait(20)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
    try:
        with open(report, encoding="utf-8") as f:
            r = json.load(f)
    except (OSError, ValueError):
        return None, "no report", load, None
    first = r.get("first_shot_s")
    releases = sum(r.get("releases", {}).values())
    if first is None:
        verdict = "no shot could be taken"
    elif not pulled:
        verdict = "the handle never took a pull"
    elif not over or releases == 0:
        verdict = "the pull did not end the demonstration"
    else:
        verdict = "ok"
    return first, verdict, load, r.get("frame_ms", {}).get("p50")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kestrabo", default="build/kestrabo")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--window", default="540x960")
    parser.add_argument("--keep", help="keep each run's log, layout, report and data in this folder")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"first_shot: {tool} is not installed (apt-get install xvfb xdotool)", file=sys.stderr)
            return 2
    if not os.access(args.kestrabo, os.X_OK):
        print(f"first_shot: no game at {args.kestrabo} (make build)", file=sys.stderr)
        return 2
    width, height = (int(v) for v in args.window.lower().split("x"))
    # The layout file is replaced many times a second: on a memory file
    # system that costs the game nothing to speak of.
    base = tempfile.mkdtemp(prefix="kestrabo-firstshot-", dir="/dev/shm" if os.access("/dev/shm", os.W_OK) else None)
    display = Display(width, height, base)
    firsts, failed = [], 0
    try:
        for run in range(1, args.runs + 1):
            folder = os.path.join(base, f"run-{run}")
            os.makedirs(folder)
            first, verdict, load, frame = one_run(os.path.abspath(args.kestrabo), display, width, height, folder)
            shown = "null" if first is None else f"{first:.3f}"
            print(f"run {run}: first_shot_s {shown} (frame median {frame} ms, load {load:.2f}): {verdict}", flush=True)
            if verdict == "ok":
                firsts.append(first)
            else:
                failed += 1
    finally:
        display.close()
        if args.keep:
            shutil.copytree(base, args.keep, dirs_exist_ok=True)
        shutil.rmtree(base, ignore_errors=True)
    if firsts:
        load = " ".join(f"{v:.2f}" for v in os.getloadavg())
        print(f"first_shot_s over {len(firsts)} runs: min {min(firsts):.2f}, median {statistics.median(firsts):.2f}, "
              f"max {max(firsts):.2f}; load average now {load} on {os.cpu_count()} processors")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
