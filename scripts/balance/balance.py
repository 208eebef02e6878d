#!/usr/bin/python3
"""The balance report: plays headless autoplay games in parallel and draws
what they earned, spent, bought, won and lost, level by level.

    balance.py --kestrabo build/kestrabo --out build/balance --runs 16 --levels 40

Each game gets a fresh data folder and its own seed (1..runs). It writes
levels.csv (one row a level of every game) and the PNG plots into --out.
The games read the scene data given with --config (by default the game's
own), so prices can be tried out without a rebuild.
"""
import argparse
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import tomllib
from collections import Counter, defaultdict
from concurrent.futures import ThreadPoolExecutor

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SOURCES = ["level_win", "bonus", "birds", "idle", "ads"]
KINDS = ["Normal", "TimeTrial", "LimitedShots", "BirdSeason"]
SPECIAL = ["TimeTrial", "LimitedShots"]
BOUGHT = ["Power", "Size", "IdleMoney", "CustomSkin", "NextGun", "ammo"]


def play(kestrabo, config, seed, levels, ads, bot, work):
    folder = os.path.join(work, f"game-{seed}")
    os.makedirs(folder)
    report = os.path.join(folder, "report.json")
    cmd = [kestrabo, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed),
           "--data-dir", folder, "--ads", ads, "--bot", bot, "--report", report]
    if config:
        cmd += ["--config", config]
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not os.path.exists(report):
        tail = "\n".join(done.stderr.splitlines()[-3:])
        raise RuntimeError(f"seed {seed}: kestrabo exited with {done.returncode}\n{tail}")
    with open(report, encoding="utf-8") as f:
        return seed, json.load(f)


def rows_of(seed, report):
    money = report["starting_money"]
    for i, level in enumerate(report["level_records"]):
        coins = level["coins_by_source"]
        money += sum(coins.values()) - level["coins_spent"]
        row = {"seed": seed, "index": i + 1, "game_level": level["game_level"], "kind": level["kind"],
               "gun": level["gun"] or "", "result": level["result"], "model": level["model"],
               "shots": level["shots"], "releases": level["releases"], "seconds": level["seconds"],
               "end_s": level["end_s"], "coins_spent": level["coins_spent"], "money_after": money,
               "purchases": ";".join(f"{p['kind']}:{p['coins']}@{p['at_s']:.1f}" for p in level["purchases"]),
               "skins_owned": level.get("skins_owned", 0), "guns_owned": level.get("guns_owned", 0)}
        for s in SOURCES:
            row[f"coins_{s}"] = coins.get(s, 0)
        yield row, level["purchases"]


class Prices:
    """What the shop asks, from the scene data the games played with."""

    SKINS = 9
    GUNS = 4
    UPGRADES = ["Power", "Size", "IdleMoney"]

    def __init__(self, config_path):
        with open(config_path, "rb") as f:
            cfg = tomllib.load(f)
        self.skins = cfg["difficulty"]["SkinPrices"]
        self.guns = cfg["difficulty"]["GunPrices"]
        self.upgrades = {k: (cfg["power_ups"][k]["InitialCost"], cfg["power_ups"][k]["MaxLevel"]) for k in self.UPGRADES}
        self.start_levels = {"Power": cfg["progress"]["PowerLevel"], "Size": cfg["progress"]["SizeLevel"],
                             "IdleMoney": cfg["progress"]["IdleCashLevel"]}
        self.activations = {b["ActivationPrice"] for b in cfg["gun_buttons"].values() if "ActivationPrice" in b}

    @staticmethod
    def at(prices, index):
        return prices[min(index, len(prices) - 1)]

    def dearest_left(self, skins, guns, levels):
        """The price of the dearest thing that can still be bought next."""
        left = []
        if skins < self.SKINS:
            left.append(self.at(self.skins, skins))
        if guns < self.GUNS:
            left.append(self.at(self.guns, guns))
        for kind, (cost, most) in self.upgrades.items():
            if levels[kind] < most:
                left.append(cost * (levels[kind] + 1))
        return max(left) if left else None


def held_over_dearest(rows, prices):
    """By game: (level of the run, coins held ÷ the price of the dearest
    thing still to buy) after each level and the shopping that followed it."""
    by_seed = defaultdict(list)
    for r in rows:
        by_seed[r["seed"]].append(r)
    out = {}
    for seed, own in by_seed.items():
        levels = dict(prices.start_levels)
        series = []
        for r in sorted(own, key=lambda r: r["index"]):
            skins, guns = r["skins_owned"], r["guns_owned"]
            for p in (p for p in r["purchases"].split(";") if p):
                kind, rest = p.split(":")
                coins, at = int(rest.split("@")[0]), float(rest.split("@")[1])
                if kind in levels:
                    levels[kind] += 1
                # The counts of owned things are taken as the level closes:
                # what was bought after that is added here.
                elif at > r["end_s"] and kind == "CustomSkin":
                    skins += 1
                elif at > r["end_s"] and (kind == "NextGun" or (kind == "ammo" and coins in prices.activations)):
                    guns += 1
            dearest = prices.dearest_left(min(skins, prices.SKINS), min(guns, prices.GUNS), levels)
            if dearest:
                series.append((r["index"], r["money_after"] / dearest))
        out[seed] = series
    return out


def plot_held_over_dearest(ratios, out):
    by_index = defaultdict(list)
    for series in ratios.values():
        for index, ratio in series:
            by_index[index].append(ratio)
    xs = sorted(by_index)
    fig, axis = plt.subplots(figsize=(11, 5))
    axis.fill_between(xs, [min(by_index[x]) for x in xs], [max(by_index[x]) for x in xs], alpha=0.25,
                      label="range of the games")
    axis.plot(xs, [statistics.median(by_index[x]) for x in xs], "b-", label="median of the games")
    worst = sorted(ratios.items(), key=lambda kv: max((r for _, r in kv[1]), default=0.0))
    if worst:
        seed, series = worst[len(worst) // 2]
        axis.plot([i for i, _ in series], [r for _, r in series], "g--", label=f"the median game (seed {seed})")
    axis.axhline(3.0, color="r", linestyle=":", label="3 times")
    axis.set_xlabel("level of the run")
    axis.set_ylabel("coins held / dearest price left")
    axis.set_title("Coins held against the price of the dearest thing still to buy")
    axis.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "held_over_dearest.png"), dpi=100)
    plt.close(fig)


def mean(values):
    return statistics.fmean(values) if values else 0.0


def plot_coins(rows, out):
    by_index = defaultdict(list)
    for r in rows:
        by_index[r["index"]].append(r)
    xs = sorted(by_index)
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(11, 8), sharex=True)
    base = [0.0] * len(xs)
    for s in SOURCES:
        ys = [mean([r[f"coins_{s}"] for r in by_index[x]]) for x in xs]
        top.bar(xs, ys, bottom=base, label=f"earned: {s}")
        base = [b + y for b, y in zip(base, ys)]
    top.plot(xs, [mean([r["coins_spent"] for r in by_index[x]]) for x in xs], "k.-", label="spent")
    top.set_ylabel("coins per level (mean of the games)")
    top.set_title("Coins earned by source and spent, per level")
    top.legend(fontsize=8, ncol=3)
    med = [statistics.median([r["money_after"] for r in by_index[x]]) for x in xs]
    lo = [min(r["money_after"] for r in by_index[x]) for x in xs]
    hi = [max(r["money_after"] for r in by_index[x]) for x in xs]
    bottom.fill_between(xs, lo, hi, alpha=0.25, label="coins held: range of the games")
    bottom.plot(xs, med, "b-", label="coins held: median")
    prices = [(r["index"], int(p.split(":")[1].split("@")[0])) for r in rows for p in r["purchases"].split(";") if p]
    if prices:
        bottom.scatter([p[0] for p in prices], [p[1] for p in prices], s=10, c="r", label="price paid")
    bottom.set_xlabel("level of the run")
    bottom.set_ylabel("coins")
    bottom.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "coins_per_level.png"), dpi=100)
    plt.close(fig)


def plot_length(rows, out):
    kinds = [k for k in KINDS if any(r["kind"] == k for r in rows)]
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 5))
    for axis, field, label in ((a, "shots", "shots"), (b, "seconds", "seconds of game time")):
        data = [[r[field] for r in rows if r["kind"] == k] for k in kinds]
        axis.boxplot(data, labels=[f"{k}\n({len(d)})" for k, d in zip(kinds, data)])
        axis.set_ylabel(label)
        axis.set_title(f"Level length in {field}, by kind")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "level_length.png"), dpi=100)
    plt.close(fig)


def plot_special(rows, out):
    guns = sorted({r["gun"] for r in rows if r["kind"] in SPECIAL and r["gun"]})
    fig, axis = plt.subplots(figsize=(10, 5))
    width = 0.38
    for k, kind in enumerate(SPECIAL):
        rates, labels = [], []
        for g in guns:
            played = [r for r in rows if r["kind"] == kind and r["gun"] == g]
            won = sum(r["result"] == "finished" for r in played)
            rates.append(won / len(played) if played else 0.0)
            labels.append(f"{won}/{len(played)}")
        xs = [i + (k - 0.5) * width for i in range(len(guns))]
        bars = axis.bar(xs, rates, width, label=kind)
        for bar, text in zip(bars, labels):
            axis.annotate(text, (bar.get_x() + bar.get_width() / 2, bar.get_height()), ha="center", va="bottom",
                          fontsize=8)
    axis.set_xticks(range(len(guns)), guns)
    axis.set_ylim(0, 1.1)
    axis.set_ylabel("won / played")
    axis.set_title("Win rate of the special levels, by gun")
    axis.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "special_win_rate.png"), dpi=100)
    plt.close(fig)


def plot_purchases(rows, out):
    fig, (a, b) = plt.subplots(1, 2, figsize=(12, 5))
    for kind in BOUGHT:
        # The n-th purchase of a kind in a game: at which level of the run it came.
        points = []
        for seed in sorted({r["seed"] for r in rows}):
            n = 0
            for r in (r for r in rows if r["seed"] == seed):
                for p in r["purchases"].split(";"):
                    if p.split(":")[0] == kind:
                        n += 1
                        points.append((n, r["index"], float(p.split("@")[1])))
        # Only purchases that at least half the games made: the later ones
        # of a few games alone would bend the medians.
        games = len({r["seed"] for r in rows})
        ordinals = [n for n in sorted({p[0] for p in points}) if sum(p[0] == n for p in points) * 2 >= games]
        if not ordinals:
            continue
        a.plot(ordinals, [statistics.median([p[1] for p in points if p[0] == n]) for n in ordinals], ".-",
               label=kind)
        b.plot(ordinals, [statistics.median([p[2] for p in points if p[0] == n]) / 60 for n in ordinals], ".-",
               label=kind)
    a.set_xlabel("n-th purchase of the kind in a game (made by half the games or more)")
    a.set_ylabel("level of the run (median of the games)")
    a.set_title("When each power-up level and gun is bought")
    b.set_xlabel("n-th purchase of the kind in a game")
    b.set_ylabel("minutes into the run (median)")
    b.set_title("... in minutes of the run")
    for axis in (a, b):
        axis.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "purchases.png"), dpi=100)
    plt.close(fig)


def summary(rows, reports, ratios):
    lines = [f"{len(reports)} games, {len(rows)} levels"]
    for kind in KINDS:
        played = [r for r in rows if r["kind"] == kind]
        if played:
            won = sum(r["result"] == "finished" for r in played)
            lines.append(f"{kind}: {won}/{len(played)} won, median {statistics.median(r['shots'] for r in played)} "
                         f"shots, {statistics.median(r['seconds'] for r in played):.1f} s")
    for kind in SPECIAL:
        for gun in sorted({r["gun"] for r in rows if r["kind"] == kind}):
            played = [r for r in rows if r["kind"] == kind and r["gun"] == gun]
            won = sum(r["result"] == "finished" for r in played)
            lines.append(f"  {kind} with {gun}: {won}/{len(played)} won")
    earned = Counter()
    for r in rows:
        for s in SOURCES:
            earned[s] += r[f"coins_{s}"]
    spent = sum(r["coins_spent"] for r in rows)
    lines.append("coins earned: " + ", ".join(f"{s} {earned[s]}" for s in SOURCES) + f"; spent {spent}")
    ends = [rep["money"] for rep in reports]
    lines.append(f"coins held at the end: median {statistics.median(ends)}, max {max(ends)}")
    # When the median game owns everything of a kind: a game that never
    # does within the run counts as later than its last level.
    for label, field, every in (("every skin", "skins_owned", 9), ("every gun", "guns_owned", 4)):
        firsts = []
        for seed in sorted({r["seed"] for r in rows}):
            own = [r for r in rows if r["seed"] == seed]
            firsts.append(next((r["index"] for r in own if r[field] >= every), len(own) + 1))
        lines.append(f"the median game owns {label} at level {statistics.median(firsts)} "
                     f"({sum(f > len(rows) // len(firsts) for f in firsts)} of {len(firsts)} games never)")
    # Each game's worst level, and the game in the middle of them.
    worst = sorted(max(((r, i) for i, r in series), default=(0.0, 0)) for series in ratios.values())
    if worst:
        by_index = defaultdict(list)
        for series in ratios.values():
            for index, ratio in series:
                by_index[index].append(ratio)
        peak = max((statistics.median(v), i) for i, v in by_index.items())
        lines.append(f"coins held / price of the dearest thing still to buy: the median game's worst level "
                     f"{statistics.median(r for r, _ in worst):.2f}, the worst game's {worst[-1][0]:.2f} (level "
                     f"{worst[-1][1]}); the median by level peaks at {peak[0]:.2f} (level {peak[1]}); "
                     f"{sum(r >= 3.0 for r, _ in worst)} of {len(worst)} games reach 3")
    stuck = [s for rep in reports for s in rep.get("stuck_levels", [])]
    lines.append(f"levels given up as stuck: {len(stuck)}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kestrabo", default="build/kestrabo")
    parser.add_argument("--config", help="scene data for the games (default: the one installed beside the game)")
    parser.add_argument("--out", default="build/balance")
    parser.add_argument("--runs", type=int, default=16)
    parser.add_argument("--levels", type=int, default=40)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--ads", default="simulated", choices=["simulated", "instant", "off"])
    parser.add_argument("--bot", default="exact", choices=["exact", "person"],
                        help="how the bot plays: sure-handed, or with a person's errors")
    args = parser.parse_args()
    if args.runs < 1 or args.levels < 1 or args.jobs < 1:
        parser.error("--runs, --levels and --jobs must be at least 1")
    os.makedirs(args.out, exist_ok=True)
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kestrabo-balance-") as work:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(play, args.kestrabo, args.config, seed, args.levels, args.ads, args.bot, work)
                       for seed in range(1, args.runs + 1)]
            try:
                results = [f.result() for f in futures]
            except RuntimeError as e:
                print(f"balance: {e}", file=sys.stderr)
                return 1
    rows, reports = [], []
    for seed, report in results:
        reports.append(report)
        rows.extend(row for row, _ in rows_of(seed, report))
    with open(os.path.join(args.out, "levels.csv"), "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        writer.writeheader()
        writer.writerows(rows)
    plot_coins(rows, args.out)
    plot_length(rows, args.out)
    plot_special(rows, args.out)
    plot_purchases(rows, args.out)
    config = args.config or os.path.join(os.path.dirname(os.path.abspath(args.kestrabo)), "assets", "config",
                                         "kestrabo.toml")
    ratios = held_over_dearest(rows, Prices(config))
    plot_held_over_dearest(ratios, args.out)
    text = summary(rows, reports, ratios)
    with open(os.path.join(args.out, "summary.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    print(text)
    print(f"balance: {args.runs} games of {args.levels} levels ({args.bot} bot) in {time.monotonic() - started:.0f} s "
          f"with {args.jobs} at once; plots and levels.csv in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
