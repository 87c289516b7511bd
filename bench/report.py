#!/usr/bin/env python3
"""Prints every figure of bench/targets.txt beside its target, one a line, then "N passed, M failed".

usage: report.py TARGETS RUN_DIR
RUN_DIR holds bench.json (Google Benchmark's JSON output) and, when the front end ran, frames.txt
(its --frame-stats output), time.txt (/usr/bin/time -v) and idle.txt (elapsed, user and system
seconds of a window showing a still scene); when the simulator ran, autoplay.txt (its output) and
autoplay-ns.txt (wall nanoseconds of each run, one a line) and playmove-N.json (BM_PlayMove run
right after run N); and launch.json (bench/launch.py: a
default launch in a real window beside the SDL floor program). Exits 1 when a target is missed.
"""

import json
import re
import sys
from pathlib import Path

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
SHOWN_UNITS = {"us": "µs"}
# Front-end figures that bench/run does not measure yet, with the reason shown beside them.
NOT_MEASURED = {}
# Figures of a default launch in a real window (launch.json, written by bench/launch.py).
LAUNCH_FIGURES = {"launch-first-frame", "launch-peak-memory-ratio", "launch-peak-memory", "launch-idle-cpu",
                  "gallery-cpu-per-frame"}


class Target:
    def __init__(self, line):
        figure, limit, self.what = (part.strip() for part in line.rsplit("|", 2))
        number, _, self.unit = limit.partition(" ")
        self.limit = float(number)
        self.figure = figure
        self.is_app = figure.startswith("app:")
        self.is_sim = figure.startswith("sim:")
        if self.is_sim:
            self.sim_figure = figure[len("sim:"):]
        elif self.is_app:
            self.app_figure = figure[len("app:"):]
        else:
            pattern, _, counter = figure.partition(" ")
            self.pattern = re.compile(pattern)
            match = re.fullmatch(r"(\S+?)(?:\[(\w+)\])?", counter.strip()) if counter.strip() else None
            self.counter = match.group(1) if match else None
            self.counter_unit = match.group(2) if match else None


def read_targets(path):
    targets = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            targets.append(Target(line))
    return targets


def convert(value, from_unit, to_unit):
    if from_unit in TIME_UNITS and to_unit in TIME_UNITS:
        return value * TIME_UNITS[from_unit] / TIME_UNITS[to_unit]
    return value


def benchmark_runs(bench_json):
    """One entry per benchmark run name: the median aggregate when there are repetitions."""
    runs = {}
    for entry in bench_json.get("benchmarks", []):
        name = entry.get("run_name", entry["name"])
        if entry.get("error_occurred"):
            runs[name] = {"error": entry.get("error_message", "error")}
            continue
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                runs[name] = entry
        else:
            runs.setdefault(name, entry)
    return runs


def bench_figures(target, runs):
    """(label, value in the target's unit or None, note) for each matching benchmark."""
    figures = []
    for name, run in runs.items():
        if not target.pattern.search(name):
            continue
        if "error" in run:
            figures.append((name, None, run["error"]))
        elif target.counter:
            if target.counter not in run:
                figures.append((name, None, f"no counter {target.counter}"))
            else:
                unit = target.counter_unit or target.unit
                figures.append((name, convert(float(run[target.counter]), unit, target.unit), ""))
        else:
            figures.append((name, convert(float(run["real_time"]), run["time_unit"], target.unit), ""))
    return figures


def app_figures(run_dir):
    """The front end's figures by name; a figure it did not report is absent."""
    figures = {}
    frames = run_dir / "frames.txt"
    if frames.exists():
        text = frames.read_text(encoding="utf-8", errors="replace")
        if match := re.search(r"update\+render ms: median ([\d.]+) p99 ([\d.]+)", text):
            figures["frame-median"] = float(match.group(1))
            figures["frame-p99"] = float(match.group(2))
        if match := re.search(r"first frame presented after: ([\d.]+) ms", text):
            figures["first-frame"] = float(match.group(1))
    usage = run_dir / "time.txt"
    if usage.exists():
        text = usage.read_text(encoding="utf-8", errors="replace")
        if match := re.search(r"Maximum resident set size \(kbytes\): (\d+)", text):
            figures["peak-memory"] = int(match.group(1)) / 1024
    idle = run_dir / "idle.txt"
    if idle.exists():
        # "ELAPSED USER SYSTEM" in seconds: the share of one core the idle window took.
        if match := re.search(r"^([\d.]+) ([\d.]+) ([\d.]+)$", idle.read_text().strip(), re.M):
            elapsed, user, system = (float(group) for group in match.groups())
            if elapsed > 0:
                figures["idle-cpu"] = 100 * (user + system) / elapsed
    return figures


def sim_figures(run_dir):
    """The simulator's figures by name, each (value, note); a figure it could not give is absent."""
    times = run_dir / "autoplay-ns.txt"
    output = run_dir / "autoplay.txt"
    if not times.exists() or not output.exists():
        return {}
    runs_ns = [int(line) for line in times.read_text().split()]
    match = re.search(r"^played \d+ .*\bmoves (\d+)", output.read_text(errors="replace"), re.M)
    if not runs_ns or not match or int(match.group(1)) == 0:
        return {}
    moves = int(match.group(1))
    # Each autoplay run against the BM_PlayMove run beside it: (ratio, µs a move, BM_PlayMove µs).
    pairs = []
    for number, ns in enumerate(runs_ns, start=1):
        path = run_dir / f"playmove-{number}.json"
        move = benchmark_runs(json.loads(path.read_text())).get("BM_PlayMove") if path.exists() else None
        if move and "error" not in move:
            play_move_us = convert(float(move["real_time"]), move["time_unit"], "us")
            pairs.append((ns / moves / 1000 / play_move_us, ns / moves / 1000, play_move_us))
    if not pairs:
        return {}
    ratio, per_move_us, play_move_us = sorted(pairs)[len(pairs) // 2]
    return {
        "autoplay-move-ratio": (
            ratio,
            f"{per_move_us:.0f} µs a move over {moves} moves, BM_PlayMove beside it {play_move_us:.0f} µs,"
            f" median of {len(pairs)} pairs",
        )
    }


def launch_figures(run_dir):
    """The launch figures of launch.json: (figures by name, details by name, note when none)."""
    path = run_dir / "launch.json"
    if not path.exists():
        return {}, {}, "the launch was not measured"
    launch = json.loads(path.read_text())
    measured = launch.get("figures", {})
    figures, details = {}, {}

    def beside(name, value, game, floor, unit):
        figures[name] = value
        details[name] = f"Lumora {show(game, unit)}, floor {show(floor, unit)}"

    if first := measured.get("first-frame"):
        beside("launch-first-frame", first["ratio"], first["game"], first["floor"], "ms")
    if peak := measured.get("peak-memory"):
        beside("launch-peak-memory-ratio", peak["game"] / peak["floor"], peak["game"], peak["floor"], "MiB")
        figures["launch-peak-memory"] = peak["game"]
    if idle := measured.get("idle-cpu"):
        beside("launch-idle-cpu", idle["game"], idle["game"], idle["floor"], "%")
    if gallery := measured.get("gallery-cpu"):
        figures["gallery-cpu-per-frame"] = gallery["game"]
    return figures, details, launch.get("note", "not reported")


def show(value, unit):
    shown = SHOWN_UNITS.get(unit, unit)
    if value is None:
        return "-"
    text = f"{value:.3g}" if abs(value) < 1000 else f"{value:.0f}"
    return f"{text} {shown}".strip()


def main():
    targets_path, run_dir = sys.argv[1], Path(sys.argv[2])
    bench_path = run_dir / "bench.json"
    runs = benchmark_runs(json.loads(bench_path.read_text())) if bench_path.exists() else {}
    app = app_figures(run_dir)
    sim = sim_figures(run_dir)
    launch, launch_details, launch_note = launch_figures(run_dir)
    app.update(launch)
    app_note = (run_dir / "app-note.txt").read_text().strip() if (run_dir / "app-note.txt").exists() else ""

    passed = failed = missing = 0
    for target in read_targets(targets_path):
        limit = show(target.limit, target.unit)
        if target.is_sim:
            value, note = sim.get(target.sim_figure, (None, "the autoplay run or BM_PlayMove is missing"))
            figures = [(target.figure, value, note)]
        elif target.is_app:
            value = app.get(target.app_figure)
            if target.app_figure in LAUNCH_FIGURES:
                note = launch_details.get(target.app_figure, "") if value is not None else launch_note
            else:
                note = "" if value is not None else NOT_MEASURED.get(target.app_figure) or app_note or "not reported"
            figures = [(target.figure, value, note)]
        else:
            figures = bench_figures(target, runs) or [(target.figure, None, "no such benchmark yet")]
        for label, value, note in figures:
            if value is None:
                verdict = "missing"
                missing += 1
            elif value <= target.limit:
                verdict = "pass"
                passed += 1
            else:
                verdict = "FAIL"
                failed += 1
            detail = f"{label}" + (f": {note}" if note else "")
            print(f"{verdict:<8} {show(value, target.unit):>11}  <= {limit:<8} {target.what}  [{detail}]")
    if missing:
        print(f"{missing} missing (not counted)")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
