#!/usr/bin/env python3
"""The soak: headless games played by the person bot with the game's rules
checked, several at once, each one recorded so that whatever it finds can
be replayed. Two sets: one from the first-start purse, one that starts rich
so that the shopper takes Power and Size to their top early. Any level given
up as stuck, any broken rule and any run that did not end well fails it.

Writes OUT/summary.txt and, for each run, OUT/<set>-<seed>/report.json,
run.replay and stderr.txt.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


def play(args, name, seed, money, out):
    folder = os.path.join(out, f"{name}-{seed}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    report = os.path.join(folder, "report.json")
    replay = os.path.join(folder, "run.replay")
    cmd = [args.kestrabo, "--headless", "--autoplay", "--bot", "person", "--check-invariants",
           "--levels", str(args.levels), "--seed", str(seed), "--ads", args.ads,
           "--data-dir", os.path.join(folder, "data"), "--record", replay, "--report", report]
    if money is not None:
        cmd += ["--start-money", str(money)]
    started = time.monotonic()
    with open(os.path.join(folder, "stderr.txt"), "w", encoding="utf-8") as err:
        try:
            code = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=err, timeout=args.timeout).returncode
        except subprocess.TimeoutExpired:
            code = "timeout"
    result = {"name": f"{name}-{seed}", "set": name, "seed": seed, "code": code, "replay": replay,
              "wall": time.monotonic() - started, "report": None}
    if os.path.exists(report):
        with open(report, encoding="utf-8") as f:
            result["report"] = json.load(f)
    return result


def replay(args, result):
    """Plays a run's recording back with the rules checked: it must end as
    the run did."""
    folder = os.path.dirname(result["replay"])
    report = os.path.join(folder, "replayed.json")
    cmd = [args.kestrabo, "--headless", "--replay", result["replay"], "--check-invariants", "--report", report]
    with open(os.path.join(folder, "replay-stderr.txt"), "w", encoding="utf-8") as err:
        try:
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=err, timeout=args.timeout, check=False)
        except subprocess.TimeoutExpired:
            pass
    if not os.path.exists(report):
        return "its replay wrote no report"
    with open(report, encoding="utf-8") as f:
        back = json.load(f)
    ran = result["report"] or {}
    for key in ("state_hash", "frames", "stuck_levels", "invariant_violations"):
        if back.get(key) != ran.get(key):
            return f"its replay ends with another {key}"
    return None


def describe(results, args, wall):
    lines = []
    problems = []
    stuck_total = violations_total = levels_total = 0
    held = {"projectiles": 0, "held": 0, "turned_in_flight": 0, "held_turned_in_flight": 0}
    for r in results:
        rep = r["report"] or {}
        stuck = rep.get("stuck_levels", [])
        violations = rep.get("invariant_violations", [])
        levels = rep.get("levels", 0)
        stuck_total += len(stuck)
        violations_total += len(violations)
        levels_total += levels
        for key in held:
            held[key] += rep.get("sideways_hold", {}).get(key, 0)
        lines.append(f"{r['name']:>14}: {levels} levels ({rep.get('finished', 0)} won, {rep.get('failed', 0)} lost), "
                     f"{len(stuck)} stuck, {len(violations)} violations, exit {r['code']}, {r['wall']:.0f} s, "
                     f"coins at the end {rep.get('money', '?')}")
        replay = f"{args.kestrabo} --replay {r['replay']}"
        if r["code"] != 0 or not rep:
            problems.append(f"{r['name']}: the run ended with exit code {r['code']}; replay: {replay}")
        if rep and levels < args.levels:
            problems.append(f"{r['name']}: played {levels} of {args.levels} levels; replay: {replay}")
        for s in stuck:
            problems.append(f"{r['name']}: stuck at level {s['level']} (game level {s['game_level']}, {s['model']}, "
                            f"{s['voxels_left']} voxels left, frame {s['frame']}, {s['reason']}); replay: {replay}")
        for v in violations:
            problems.append(f"{r['name']}: {v['invariant']} broken at frame {v['frame']} (level {v['level']}): "
                            f"{v['detail']}; replay: {replay}")
        if r.get("replayed") is not None:
            lines.append(f"{'':>14}  replayed: " + (r["replayed"] or "the same end"))
            if r["replayed"]:
                problems.append(f"{r['name']}: {r['replayed']}; replay: {replay}")
    share = held["held"] / held["projectiles"] if held["projectiles"] else 0.0
    turned = held["held_turned_in_flight"] / held["turned_in_flight"] if held["turned_in_flight"] else 0.0
    head = [f"soak: {len(results)} runs x {args.levels} levels ({levels_total} played), person bot, rules checked; "
            f"{stuck_total} stuck levels, {violations_total} violations, {wall:.0f} s with {args.jobs} at once",
            f"projectiles held still sideways: {held['held']} of {held['projectiles']} ({100 * share:.1f} %); "
            f"of those in the air while the view turned: {held['held_turned_in_flight']} of "
            f"{held['turned_in_flight']} ({100 * turned:.1f} %)"]
    return head + lines + ([""] + problems if problems else []), problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kestrabo", default="build/kestrabo")
    parser.add_argument("--out", default="build/soak")
    parser.add_argument("--runs", type=int, default=8, help="runs in each set")
    parser.add_argument("--levels", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--ads", default="simulated", choices=["simulated", "instant", "off"])
    parser.add_argument("--rich-money", type=int, default=2000000,
                        help="the coins the second set starts with; 0 leaves that set out")
    parser.add_argument("--timeout", type=float, default=3600.0, help="seconds a run may take")
    args = parser.parse_args()
    if args.runs < 1 or args.levels < 1 or args.jobs < 1 or args.rich_money < 0:
        parser.error("--runs, --levels and --jobs must be at least 1, --rich-money at least 0")
    args.kestrabo = os.path.abspath(args.kestrabo)
    os.makedirs(args.out, exist_ok=True)
    sets = [("plain", None)] + ([("rich", args.rich_money)] if args.rich_money else [])
    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args, name, seed, money, args.out)
                   for name, money in sets for seed in range(1, args.runs + 1)]
        results = [f.result() for f in futures]
        # The first run of each set, and every run that found something,
        # is played back: its recording must end as the run did.
        again = [r for r in results if r["seed"] == 1 or r["code"] != 0 or not r["report"]
                 or r["report"].get("stuck_levels") or r["report"].get("invariant_violations")]
        for r, verdict in zip(again, pool.map(lambda r: replay(args, r), again)):
            r["replayed"] = verdict or ""
    lines, problems = describe(results, args, time.monotonic() - started)
    text = "\n".join(lines)
    with open(os.path.join(args.out, "summary.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    print(text)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
