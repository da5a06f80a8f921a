#!/usr/bin/env python3
"""Reduces a campaign's run reports (OUT/runs/*.json) into OUT/report.md, OUT/merged.json and
PNG plots in OUT/plots (gnuplot). Per level and autopilot skill: attempts, win rate, time to
win (median, p90), kills, head shots, damage taken, coins earned, adverts shown; and per
upgrade the coins held when it first became affordable. A run whose report is missing or
unreadable is counted and named, never silently dropped."""
import json
import os
import shutil
import statistics
import subprocess
import sys
from collections import defaultdict


def quantile(values, q):
    if not values:
        return None
    s = sorted(values)
    k = (len(s) - 1) * q
    lo, hi = int(k), min(int(k) + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def fmt(v, digits=1):
    if v is None:
        return "-"
    if isinstance(v, float):
        return f"{v:.{digits}f}"
    return str(v)


def load_runs(folder):
    runs, broken = [], []
    names = sorted((n for n in os.listdir(folder) if n.endswith(".json")), key=lambda n: (len(n), n))
    for name in names:
        path = os.path.join(folder, name)
        seed = name[:-5]
        exit_file = os.path.join(folder, seed + ".exit")
        code = None
        if os.path.exists(exit_file):
            try:
                code = int(open(exit_file).read().strip())
            except ValueError:
                code = None
        try:
            with open(path) as f:
                report = json.load(f)
        except (OSError, ValueError) as e:
            broken.append((seed, f"unreadable report ({e.__class__.__name__})"))
            continue
        report["_seed"] = seed
        report["_exit"] = code if code is not None else report.get("exitCode")
        runs.append(report)
    return runs, broken


def level_key(event):
    return (event.get("chapter"), event.get("level"))


def reduce(runs):
    # (skill, chapter, level) -> lists
    levels = defaultdict(lambda: defaultdict(list))
    affordable = defaultdict(list)  # upgrade name -> coins held when first affordable
    exit_codes = defaultdict(int)
    errors = 0
    for run in runs:
        summary = run.get("summary", {})
        skill = summary.get("autopilot", {}).get("skill", "default")
        exit_codes[run.get("_exit")] += 1
        errors += summary.get("logErrors", 0) or 0
        current = None
        ended = None  # the row of the attempt that just ended: its level-end adverts follow
        chapter = None
        seen_affordable = set()
        for e in run.get("events", []):
            kind = e.get("kind")
            if kind == "level":
                ended = None
                chapter = e.get("chapter", chapter)
                current = {"key": (skill, chapter, e.get("level")), "kills": 0, "headshots": 0, "ads": 0,
                           "damage": None}
            elif kind == "wave" and current:
                current["kills"] += e.get("kills", 0) or 0
                current["headshots"] += e.get("headshots", 0) or 0
            elif kind in ("ad", "advert") and e.get("shown", True):
                if current:
                    current["ads"] += 1
                elif ended:
                    ended["ads"][-1] += 1
            elif kind in ("won", "lost") and current:
                row = levels[current["key"]]
                row["attempts"].append(1)
                row["wins"].append(1 if kind == "won" else 0)
                if kind == "won":
                    row["seconds"].append(e.get("seconds", 0))
                    row["coins"].append(e.get("reward", 0) or 0)
                row["kills"].append(current["kills"])
                row["headshots"].append(current["headshots"])
                row["ads"].append(current["ads"])
                ended = row
                damage = e.get("damageTaken", current["damage"])
                if damage is not None:
                    row["damage"].append(damage)
                current = None
            elif kind in ("affordable", "upgrade-affordable"):
                name = e.get("upgrade") or e.get("gun") or e.get("text", "?")
                if name not in seen_affordable:
                    seen_affordable.add(name)
                    affordable[name].append(e.get("coins", 0))
    return levels, affordable, exit_codes, errors


def plot(out, name, title, ylabel, rows):
    """rows: list of (label, value); a bar chart through gnuplot, skipped without it."""
    if not rows or not shutil.which("gnuplot"):
        return None
    os.makedirs(os.path.join(out, "plots"), exist_ok=True)
    data = os.path.join(out, "plots", name + ".dat")
    png = os.path.join(out, "plots", name + ".png")
    with open(data, "w") as f:
        for i, (label, value) in enumerate(rows):
            f.write(f'{i} "{label}" {value}\n')
    script = f"""set terminal pngcairo size 900,420 noenhanced
set output '{png}'
set title '{title}'
set ylabel '{ylabel}'
set style fill solid 0.6
set boxwidth 0.7
set grid ytics
set xtics rotate by -45
set yrange [0:*]
plot '{data}' using 1:3:xtic(2) with boxes notitle
"""
    try:
        subprocess.run(["gnuplot"], input=script, text=True, check=True, capture_output=True)
    except (subprocess.CalledProcessError, OSError) as e:
        sys.stderr.write(f"campaign: gnuplot failed for {name}: {e}\n")
        return None
    return os.path.relpath(png, out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: campaign-report.py OUT")
    out = sys.argv[1]
    runs, broken = load_runs(os.path.join(out, "runs"))
    meta = {}
    meta_path = os.path.join(out, "campaign.json")
    if os.path.exists(meta_path):
        with open(meta_path) as f:
            meta = json.load(f)
    levels, affordable, exit_codes, errors = reduce(runs)

    table = []
    for key in sorted(levels, key=lambda k: (str(k[0]), k[1] or 0, k[2] or 0)):
        skill, chapter, level = key
        r = levels[key]
        attempts = len(r["attempts"])
        entry = {
            "skill": skill, "chapter": chapter, "level": level, "attempts": attempts,
            "winRate": sum(r["wins"]) / attempts if attempts else None,
            "winSecondsMedian": quantile(r["seconds"], 0.5), "winSecondsP90": quantile(r["seconds"], 0.9),
            "killsMean": statistics.fmean(r["kills"]) if r["kills"] else None,
            "headshotsMean": statistics.fmean(r["headshots"]) if r["headshots"] else None,
            "damageMean": statistics.fmean(r["damage"]) if r["damage"] else None,
            "coinsMean": statistics.fmean(r["coins"]) if r["coins"] else None,
            "adsMean": statistics.fmean(r["ads"]) if r["ads"] else None,
        }
        table.append(entry)
    upgrades = [{"upgrade": name, "runs": len(v), "coinsMedian": quantile(v, 0.5), "coinsP90": quantile(v, 0.9)}
                for name, v in sorted(affordable.items())]

    merged = {"campaign": meta, "runs": len(runs), "broken": [{"seed": s, "why": w} for s, w in broken],
              "exitCodes": {str(k): v for k, v in exit_codes.items()}, "errorLines": errors,
              "levels": table, "upgrades": upgrades}
    with open(os.path.join(out, "merged.json"), "w") as f:
        json.dump(merged, f, indent=2)

    lines = ["# Campaign balance report", ""]
    if meta:
        lines.append(f"{meta.get('runs')} runs of {meta.get('levels')} levels on {meta.get('jobs')} jobs, "
                     f"{fmt(meta.get('wallSeconds'))} s wall.")
    lines.append(f"Reports read: {len(runs)}; unreadable: {len(broken)}; error lines logged: {errors}; "
                 f"exit codes: " + ", ".join(f"{k}: {v}" for k, v in sorted(exit_codes.items(), key=str)) + ".")
    for seed, why in broken:
        lines.append(f"- run {seed}: {why}")
    lines += ["", "## Per level", "",
              "| skill | chapter | level | attempts | win rate | time to win, median s | p90 s | kills | head shots "
              "| damage taken | coins earned | adverts |",
              "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for e in table:
        lines.append(f"| {e['skill']} | {fmt(e['chapter'])} | {fmt(e['level'])} | {e['attempts']} | "
                     f"{fmt(e['winRate'] * 100 if e['winRate'] is not None else None, 0)} % | "
                     f"{fmt(e['winSecondsMedian'])} | {fmt(e['winSecondsP90'])} | {fmt(e['killsMean'])} | "
                     f"{fmt(e['headshotsMean'], 2)} | {fmt(e['damageMean'])} | {fmt(e['coinsMean'], 0)} | "
                     f"{fmt(e['adsMean'], 2)} |")
    lines += ["", "## Coins held when each upgrade became affordable", ""]
    if upgrades:
        lines += ["| upgrade | runs | coins, median | p90 |", "|---|---|---|---|"]
        for u in upgrades:
            lines.append(f"| {u['upgrade']} | {u['runs']} | {fmt(u['coinsMedian'], 0)} | {fmt(u['coinsP90'], 0)} |")
    else:
        lines.append("No run reported an upgrade becoming affordable.")

    lines += ["", "## Plots", ""]
    for skill in sorted({e["skill"] for e in table}):
        rows = [e for e in table if e["skill"] == skill]
        label = lambda e: f"{e['chapter']}-{e['level']}"
        for name, title, ylabel, field, scale in (
                ("winrate", "Win rate", "%", "winRate", 100),
                ("timetowin", "Time to win (median)", "s", "winSecondsMedian", 1),
                ("coins", "Coins earned per win", "coins", "coinsMean", 1)):
            png = plot(out, f"{name}-{skill}", f"{title}, {skill} skill", ylabel,
                       [(label(e), (e[field] or 0) * scale) for e in rows])
            if png:
                lines.append(f"![{title}, {skill}]({png})")
    with open(os.path.join(out, "report.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"campaign: {len(runs)} reports, {len(broken)} unreadable -> {os.path.join(out, 'report.md')}")
    return 0 if runs else 1


if __name__ == "__main__":
    sys.exit(main())
