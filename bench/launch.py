#!/usr/bin/env python3
"""Measures the launch a player gets, beside the SDL floor program, and writes RUN_DIR/launch.json.

usage: launch.py BIN_DIR RUN_DIR

Both programs run in a real window, with no SDL variables set: on the display when one is set,
otherwise on an Xvfb server started here (when Xvfb is installed). The figures:
  first-frame    ms from the exec to the first presented frame, the median of interleaved runs,
                 and the median of the runs' ratios
  peak-memory    MiB of peak resident memory of the default launch
  idle-cpu       % of one core while a still scene is shown for ten seconds
  gallery-cpu    CPU ms per frame while the gallery animates in the window
each with the floor's figure beside it where the floor has one. A figure that cannot be measured
is left out, with the reason in "note".
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

RUNS = 11
IDLE_SECONDS = 10
GALLERY_SECONDS = 5
PRESENTED = re.compile(r"first frame presented at: (\d+) ns")
CPU_PER_FRAME = re.compile(r"cpu ms per frame after the first: ([\d.]+)")


def start_xvfb():
    """An Xvfb server on a free display: (process, display) or (None, None) when it cannot start."""
    if not shutil.which("Xvfb"):
        return None, None
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number


def run(command, env):
    """(stdout, peak resident KiB, CPU seconds, wall seconds from the exec) of one run."""
    started = time.monotonic_ns()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{Path(command[0]).name} exited with {process.returncode}")
    return output, started, usage.ru_maxrss, usage.ru_utime + usage.ru_stime, (time.monotonic_ns() - started) / 1e9


def first_frame_ms(output, started):
    match = PRESENTED.search(output)
    if not match:
        raise RuntimeError("no first presented frame reported")
    return (int(match.group(1)) - started) / 1e6


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def measure(bin_dir, env, data_dir):
    lumora = [str(bin_dir / "lumora"), "--data-dir", data_dir, "--frame-stats"]
    floor = [str(bin_dir / "lumora-floor")]
    figures = {}
    game_first, floor_first, game_peak, floor_peak = [], [], [], []
    for _ in range(RUNS):  # interleaved, so a busy moment of the machine hits both alike
        output, started, peak, _, _ = run(floor, env)
        floor_first.append(first_frame_ms(output, started))
        floor_peak.append(peak)
        output, started, peak, _, _ = run(lumora + ["--frames", "30"], env)
        game_first.append(first_frame_ms(output, started))
        game_peak.append(peak)
    # The ratio pair by pair, so a slow spell of a shared machine moves both sides of it alike.
    figures["first-frame"] = {"game": median(game_first), "floor": median(floor_first),
                              "ratio": median([g / f for g, f in zip(game_first, floor_first)])}

    # The still scene and the floor's idle window side by side: neither should take a core.
    idle_game = subprocess.Popen(
        lumora + ["--scene", "FrameworkDemo", "--seconds", str(IDLE_SECONDS)], env=env,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    idle_started = time.monotonic()
    _, _, floor_idle_peak, floor_cpu, floor_wall = run(floor + [str(IDLE_SECONDS)], env)
    _, status, usage = os.wait4(idle_game.pid, 0)
    game_wall = time.monotonic() - idle_started
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("the idle run failed")
    figures["idle-cpu"] = {"game": 100 * (usage.ru_utime + usage.ru_stime) / game_wall,
                           "floor": 100 * floor_cpu / floor_wall}
    game_peak.append(usage.ru_maxrss)
    floor_peak.append(floor_idle_peak)
    figures["peak-memory"] = {"game": max(game_peak) / 1024, "floor": max(floor_peak) / 1024}

    output, _, _, _, _ = run(lumora + ["--scene", "DevGallery", "--seconds", str(GALLERY_SECONDS)], env)
    if match := CPU_PER_FRAME.search(output):
        figures["gallery-cpu"] = {"game": float(match.group(1))}
    return figures


def main():
    bin_dir, run_dir = Path(sys.argv[1]), Path(sys.argv[2])
    result = {}
    env = {k: v for k, v in os.environ.items() if not k.startswith("SDL_")}
    server = None
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        server, display = start_xvfb()
        if not display:
            result["note"] = "no display is set and Xvfb is not installed (Debian package xvfb)"
            (run_dir / "launch.json").write_text(json.dumps(result))
            return 0
        env["DISPLAY"] = display
    try:
        with tempfile.TemporaryDirectory() as data_dir:
            result["figures"] = measure(bin_dir, env, data_dir)
    except (OSError, RuntimeError) as error:
        result["note"] = f"the launch runs failed: {error}"
    finally:
        if server:
            server.terminate()
            server.wait()
    (run_dir / "launch.json").write_text(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
