#!/usr/bin/env python3
"""Runs the whole-program measurements and writes what it measured, unsummarised, as JSON.

The game's window and XBoard (the peer, two humans at one board) are measured the same way in
the same run, taking turns: under one virtual X server, through quadrivo-frame-watch (the X
server's damage reports for what a program draws, its test extension for presses and pointer
motion) and /proc (processor time of all threads, the peak resident memory). The game also
writes its present trace (the measuring build's QUADRIVO_TRACE_PRESENT), which gives key to
present and the processor time of a present. summarize_figures.py prints the tables.

Usage: run_figures.py BUILD_DIR OUT.json [--runs N] [--starts N] [--idle SECONDS] [--pairs N]
                      [--compare DIST_DIR]
--compare adds another build's game (its build/dist) to the pointer's paired moves, measured in
turn with the two others: a change to the game set beside the game before it in the same run.
"""

import argparse
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

XBOARD = ["/usr/games/xboard", "-ncp", "-messageSuppress",
          "Right-clicking menu item or dialog text pops up help on it"]
QUIET_MS = 600  # a start has settled when nothing is drawn for this long


def per_thread(pid, name, read):
    """The sum over all threads of a process of read(the text of /proc/PID/task/TID/name)."""
    total = 0
    task = f"/proc/{pid}/task"
    for tid in os.listdir(task):
        try:
            with open(f"{task}/{tid}/{name}") as f:
                total += read(f.read())
        except (OSError, AttributeError):
            pass
    return total


def cpu_ns(pid):
    """Processor time of all threads of a process, in nanoseconds."""
    return per_thread(pid, "schedstat", lambda text: int(text.split()[0]))


def ticks(pid):
    """Processor time of a process by the kernel's other accounting, its user and system time
    (/proc/PID/stat, all threads), in clock ticks: a second measure beside cpu_ns."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wakeups(pid):
    """The waits that blocked, of all threads of a process (voluntary context switches)."""
    return per_thread(pid, "status", lambda text: int(
        re.search(r"voluntary_ctxt_switches:\s+(\d+)", text).group(1)))


def peak_resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1))


class Player:
    """The account the window programs run under, as a player's would be: run as root, this
    script runs them as nobody, with a home folder of their own and a copy of the programs'
    folders that nobody can read (root plays no games, and the X library keeps no compose-table
    cache for root); run as another user, as that user."""

    def __init__(self, dist, probes, compare=None):
        self.folder = tempfile.mkdtemp(prefix="quadrivo-player-")
        self.prefix, self.home, self.dist, self.probes = [], self.folder, dist, probes
        self.compare = compare
        if os.geteuid() != 0:
            return
        os.chmod(self.folder, 0o755)
        nobody = pwd.getpwnam("nobody")
        self.home = os.path.join(self.folder, "home")
        os.mkdir(self.home, 0o700)
        os.chown(self.home, nobody.pw_uid, nobody.pw_gid)
        self.dist = shutil.copytree(dist, os.path.join(self.folder, "dist"))
        if compare:
            self.compare = shutil.copytree(compare, os.path.join(self.folder, "compare"))
        self.probes = os.path.join(self.folder, "probes")
        os.mkdir(self.probes)
        shutil.copy2(os.path.join(probes, "quadrivo-bare-window"), self.probes)
        self.prefix = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}",
                       "--clear-groups", "env", f"HOME={self.home}"]

    def command(self, argv):
        return self.prefix + argv

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def start_x_server(work):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write_end)
    with os.fdopen(read_end) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("run_figures: Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display
    return server


class Watch:
    """quadrivo-frame-watch and what it reports."""

    def __init__(self, probes):
        self.tool = os.path.join(probes, "quadrivo-frame-watch")

    def launch(self, command, cwd, env=None):
        """Starts a program; its map, drawings and pid, times from the launch in ms."""
        out = subprocess.run([self.tool, "launch", str(QUIET_MS)] + command, cwd=cwd, env=env,
                             capture_output=True, text=True, check=True).stdout
        launch, maps, drawings, pid, paint = 0.0, [], [], 0, None
        for line in out.splitlines():
            word, *rest = line.split()
            if word == "launch":
                launch = float(rest[0])
            elif word == "map":
                maps.append((float(rest[0]), int(rest[1])))
            elif word == "damage":
                drawings.append([float(rest[0])] + [int(v) for v in rest[1:]])
            elif word == "paint":
                paint = float(rest[0])
            elif word == "pid":
                pid = int(rest[0])
        return {
            "pid": pid,
            "launch_ms": launch,
            "window": maps[0][1] if maps else 0,
            "map": maps[0][0] - launch if maps else None,
            "first_drawing": drawings[0][0] - launch if drawings else None,
            "first_paint": paint - launch if paint is not None else None,
            "settled": drawings[-1][0] - launch if drawings else None,
            "drawings": [[d[0] - launch] + d[1:] for d in drawings],
        }

    def press(self, window, x, y, count):
        out = subprocess.run([self.tool, "press", str(window), str(x), str(y), str(count), "300"],
                             capture_output=True, text=True, check=True).stdout
        return [float(v) for v in re.findall(r"press ([\d.]+)", out)]

    def motion(self, window, interval_ms, count, a, b, watched=True):
        """Pointer moves; watched, the drawings the window made meanwhile."""
        out = subprocess.run([self.tool, "motion" if watched else "moves", str(window),
                              str(interval_ms), str(count), str(a[0]), str(a[1]), str(b[0]),
                              str(b[1])], capture_output=True, text=True, check=True).stdout
        return int(re.search(r"(?:motion|moves) (\d+)", out).group(1))


def running(pid):
    """The process exists and has not ended (a zombie has)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def stop(pid):
    """Ends a program and waits until it has ended, so that none of its windows outlives it
    into the next measurement."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        for _ in range(100):
            if not running(pid):
                return
            time.sleep(0.02)


def processor_share(pids, seconds, action=None):
    """The processor time of each pid over an action (or a sleep), as % of one core."""
    before = [cpu_ns(p) for p in pids]
    start = time.monotonic()
    if action:
        action()
    else:
        time.sleep(seconds)
    elapsed = time.monotonic() - start
    return [(cpu_ns(p) - b) / (elapsed * 1e9) * 100 for p, b in zip(pids, before)]


def board_square(program, started):
    """A white pawn's square in window pixels (e2): the game's board is fixed; XBoard's is the
    largest square it drew."""
    if program == "game":
        return (440, 700)
    boards = [d for d in started["drawings"] if d[3] == d[4] and d[3] >= 200]
    x, y, w, h = max(boards, key=lambda d: d[3])[1:5]
    return (x + w * 9 // 16, y + h * 13 // 16)


def session(program, command, cwd, watch, server, idle_s, env=None, trace=None):
    """One run of a program: its start, idle, pointer motion, presses, keys, peak memory."""
    started = watch.launch(command, cwd, env)
    pid, window = started["pid"], started["window"]
    result = {"start": {k: started[k] for k in ("map", "first_drawing", "first_paint", "settled")},
              "start_drawings": len(started["drawings"])}
    time.sleep(1)
    result["idle"] = processor_share([pid, server.pid], idle_s)
    square = board_square(program, started)
    a, b = motion_ends(square)
    result["motion_frames"] = {"moves_40ms": watch.motion(window, 40, 60, a, b)}
    time.sleep(0.3)
    result["press_ms"] = watch.press(window, square[0], square[1], 10)
    if trace:
        subprocess.run(["xdotool", "mousemove", "--window", str(window), "240", "70"], check=True)
        time.sleep(0.5)
        result["idle_toolbar"] = processor_share([pid, server.pid], idle_s)
        keys = ["Right"] * 20
        subprocess.run(["xdotool", "key", "--window", str(window), "--delay", "200"] + keys,
                       check=True)
        time.sleep(0.5)
    result["peak_kb"] = peak_resident_kb(pid)
    stop(pid)
    if trace:
        result.update(read_trace(trace, started["launch_ms"]))
    return result


def motion_ends(square):
    """Every move changes the pointer's place on the board (alternately one square apart)."""
    return (square[0] - 100, square[1] - 200), (square[0] + 100, square[1] - 300)


def paired_motion(programs, watch, server, pairs):
    """The pointer's moves, both programs running side by side and measured in turn, a pair at
    a time: the shared machine's other work moves a program's processor share by a factor of
    two from one minute to the next, so only a pair measured close together is compared (its
    ratio). The processor time is taken unwatched (damage reports cost the X server time of
    their own, and only for a program that draws). programs: name -> (command, folder)."""
    running = {}
    for name, (command, cwd) in programs.items():
        started = watch.launch(command, cwd)
        kind = "xboard" if name == "xboard" else "game"
        running[name] = (started["pid"], started["window"], board_square(kind, started))
    time.sleep(1)
    out = {name: {"moves_40ms": [], "moves_10ms": [], "moves_10ms_second": []}
           for name in programs}
    try:
        for i in range(pairs):
            for name in list(programs) if i % 2 == 0 else list(reversed(programs)):
                pid, window, square = running[name]
                # The measured window on top, so that the moves reach it; its exposure is
                # drawn before the measurement.
                subprocess.run(["xdotool", "windowraise", str(window)], check=True)
                time.sleep(0.5)
                a, b = motion_ends(square)
                for key, interval, count in (("moves_40ms", 40, 60), ("moves_10ms", 10, 500)):
                    pids = [pid, server.pid]
                    before = [(ticks(p), wakeups(p)) for p in pids]
                    out[name][key].append(processor_share(
                        pids, 0, lambda: watch.motion(window, interval, count, a, b, watched=False)))
                    if key == "moves_10ms":
                        # The same moves by the second measure: ticks and wake-ups of the
                        # program and of the X server.
                        after = [(ticks(p), wakeups(p)) for p in pids]
                        out[name]["moves_10ms_second"].append(
                            [after[i][j] - before[i][j] for i in range(2) for j in range(2)])
                    time.sleep(0.3)
    finally:
        for pid, _, _ in running.values():
            stop(pid)
    return out


def read_trace(path, launch_ms):
    """Key to the first present after it, the presents of the start, a present's processor time."""
    keys, presents = [], []
    with open(path) as f:
        for line in f:
            t, kind, *rest = line.split()
            if kind == "key":
                keys.append(float(t))
            elif kind == "present":
                presents.append((float(t), float(rest[0])))
    os.remove(path)
    key_ms = []
    for k in keys:
        after = [p[0] for p in presents if p[0] >= k]
        if after:
            key_ms.append(after[0] - k)
    return {"key_ms": key_ms, "present_us": [p[1] for p in presents[1:]],
            "first_present": presents[0][0] - launch_ms if presents else None}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--starts", type=int, default=10)
    parser.add_argument("--idle", type=float, default=5)
    parser.add_argument("--pairs", type=int, default=6)
    parser.add_argument("--compare")
    args = parser.parse_args()
    dist = os.path.abspath(os.path.join(args.build, "dist"))
    probes = os.path.abspath(os.path.join(args.build, "bench"))
    work = tempfile.mkdtemp()
    server = start_x_server(work)
    watch = Watch(probes)
    player = Player(dist, probes,
                    os.path.abspath(args.compare) if args.compare else None)
    results = {"starts": {"game": [], "xboard": [], "bare": []}, "sessions": {"game": [], "xboard": []},
               "player": "nobody" if player.prefix else "this script's user"}
    game = player.command([os.path.join(player.dist, "quadrivo")])
    xboard = player.command(XBOARD)
    bare = player.command([os.path.join(player.probes, "quadrivo-bare-window"), "--software"])
    try:
        # Starts alone, taking turns; then the sessions, taking turns.
        for run in range(args.starts):
            order = [("game", game), ("xboard", xboard), ("bare", bare)]
            for name, command in order if run % 2 == 0 else reversed(order):
                started = watch.launch(command, player.dist if name == "game" else player.home)
                stop(started["pid"])
                results["starts"][name].append(
                    {k: started[k] for k in ("map", "first_drawing", "first_paint", "settled")} |
                    {"drawings": len(started["drawings"])})
                time.sleep(0.3)
        for run in range(args.runs):
            for name in ("game", "xboard") if run % 2 == 0 else ("xboard", "game"):
                if name == "game":
                    trace = os.path.join(player.home, "game.trace")
                    env = dict(os.environ, QUADRIVO_TRACE_PRESENT=trace)
                    r = session(name, game, player.dist, watch, server, args.idle, env, trace)
                else:
                    r = session(name, xboard, player.home, watch, server, args.idle)
                results["sessions"][name].append(r)
                time.sleep(0.5)
        programs = {"game": (game, player.dist), "xboard": (xboard, player.home)}
        if player.compare:
            programs["compared"] = (player.command([os.path.join(player.compare, "quadrivo")]),
                                    player.compare)
        results["paired"] = paired_motion(programs, watch, server, args.pairs)
        headless = subprocess.run(
            [os.path.join(probes, "quadrivo-run-timer"), str(args.starts),
             os.path.join(dist, "quadrivo-headless"), "--dir", dist, write_empty_script(work)],
            capture_output=True, text=True, check=True).stdout.split()
        baseline = subprocess.run(
            [os.path.join(probes, "quadrivo-run-timer"), str(args.starts),
             os.path.join(dist, "quadrivo-headless"), "--help"],
            capture_output=True, text=True, check=True).stdout.split()
        results["headless"] = {"start_ms": float(headless[0]), "peak_kb": int(headless[3]),
                               "help_ms": float(baseline[0]), "help_peak_kb": int(baseline[3])}
    finally:
        server.terminate()
        server.wait()
        player.remove()
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)


def write_empty_script(work):
    path = os.path.join(work, "empty.txt")
    with open(path, "w") as f:
        f.write("wait 0\n")
    return path


if __name__ == "__main__":
    main()
