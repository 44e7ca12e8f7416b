#!/usr/bin/env python3
"""Prints the tables of a run of run_figures.py: the game beside XBoard, row by row, medians
over the run's starts and sessions, and the ratio of the two.

Usage: summarize_figures.py RESULTS.json
"""

import json
import statistics
import sys


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def show(value, digits):
    return "-" if value is None else f"{value:.{digits}f}"


def ratio(game, peer):
    if game is None or peer is None or peer == 0:
        return "-"
    return f"{game / peer:.2f}"


def table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print()


def main():
    with open(sys.argv[1]) as f:
        r = json.load(f)
    starts, sessions = r["starts"], r["sessions"]
    game, peer = sessions["game"], sessions["xboard"]

    def start(name, key):
        return median([s[key] for s in starts[name]])

    def each(runs, pick):
        return median([pick(s) for s in runs])

    paired = r["paired"]
    pairs = len(paired["game"]["moves_10ms"])
    print(f"Side by side under Xvfb, taking turns ({len(starts['game'])} starts and "
          f"{len(game)} sessions of each, and the pointer's moves in {pairs} pairs with both "
          "programs running; medians; ratio: the game's figure over XBoard's, below 1 is better; "
          "for the pointer's moves the median of the pairs' ratios; the window programs run as "
          f"{r.get('player', 'this script’s user')})")
    print()
    rows = []

    def row(label, g, x, digits, unit="", r=None):
        rows.append([label, show(g, digits) + unit, show(x, digits) + unit,
                     ratio(g, x) if r is None else f"{r:.2f}"])

    def paired_row(label, key, pick):
        g = [pick(v) for v in paired["game"][key]]
        x = [pick(v) for v in paired["xboard"][key]]
        row(label, median(g), median(x), 2, " %",
            median([a / b for a, b in zip(g, x) if b > 0]))

    paired_row("60 pointer moves 40 ms apart, program CPU", "moves_40ms", lambda v: v[0])
    paired_row("pointer moving every 10 ms for 5 s, program + X server CPU", "moves_10ms", sum)
    paired_row("X server CPU in the same 5 s", "moves_10ms", lambda v: v[1])

    def second_row(label, pick, unit, digits):
        g = [pick(v) for v in paired["game"]["moves_10ms_second"]]
        x = [pick(v) for v in paired["xboard"]["moves_10ms_second"]]
        row(label, median(g), median(x), digits, unit,
            median([a / b for a, b in zip(g, x) if b > 0]))

    if paired["game"].get("moves_10ms_second"):
        # [program ticks, program wake-ups, X server ticks, X server wake-ups]
        second_row("the same moves by the kernel's tick accounting, program + X server",
                   lambda v: v[0] + v[2], " ticks", 0)
        second_row("the same moves by the kernel's tick accounting, X server",
                   lambda v: v[2], " ticks", 0)
        second_row("the same moves: program wake-ups", lambda v: v[1], "", 0)
        second_row("the same moves: X server wake-ups", lambda v: v[3], "", 0)
    row("button press on a piece to the first changed frame",
        median([v for s in game for v in s["press_ms"]]),
        median([v for s in peer for v in s["press_ms"]]), 2, " ms")
    row("launch to the program's own first paint (its window more than one colour)",
        start("game", "first_paint"), start("xboard", "first_paint"), 1, " ms")
    row("launch to the first drawing in the window (the X server's background fill counts)",
        start("game", "first_drawing"), start("xboard", "first_drawing"), 1, " ms")
    row("launch to the settled start screen (nothing drawn for 0.6 s after it)",
        start("game", "settled"), start("xboard", "settled"), 1, " ms")
    row("launch to the window's map", start("game", "map"), start("xboard", "map"), 1, " ms")
    row("idle, pointer on the board, program CPU", each(game, lambda s: s["idle"][0]),
        each(peer, lambda s: s["idle"][0]), 2, " %")
    row("peak resident memory", each(game, lambda s: s["peak_kb"] / 1024),
        each(peer, lambda s: s["peak_kb"] / 1024), 1, " MB")
    row("drawings the X server reported during the 60 moves", each(game, lambda s: s["motion_frames"]["moves_40ms"]),
        each(peer, lambda s: s["motion_frames"]["moves_40ms"]), 0)
    table(["measured in the same run", "Quadrivo", "XBoard", "ratio"], rows)

    if "compared" in paired:
        # Another build of the game in the same pairs: this build over it.
        rows.clear()
        for label, key, pick in (
                ("60 pointer moves 40 ms apart, program CPU", "moves_40ms", lambda v: v[0]),
                ("pointer moving every 10 ms, program + X server CPU", "moves_10ms", sum),
                ("X server CPU in the same moves", "moves_10ms", lambda v: v[1]),
                ("the same moves by ticks, program + X server", "moves_10ms_second",
                 lambda v: v[0] + v[2]),
                ("the same moves: program wake-ups", "moves_10ms_second", lambda v: v[1]),
                ("the same moves: X server wake-ups", "moves_10ms_second", lambda v: v[3])):
            g = [pick(v) for v in paired["game"][key]]
            c = [pick(v) for v in paired["compared"][key]]
            x = [pick(v) for v in paired["xboard"][key]]
            rows.append([label, show(median(g), 2), show(median(c), 2), show(median(x), 2),
                         show(median([a / b for a, b in zip(g, c) if b > 0]), 2),
                         show(median([a / b for a, b in zip(c, x) if b > 0]), 2)])
        table(["the same pairs", "this build", "the compared build", "XBoard",
               "this over the compared", "the compared over XBoard"], rows)

    first_frames = [s["drawings"] for s in starts["game"]]
    print("The game alone")
    print()
    table(["figure", "value"], [
        ["drawings before the start screen settled (1: the first frame is complete)",
         f"{min(first_frames)} to {max(first_frames)}"],
        ["bare SDL window (software renderer), launch to its first frame",
         show(start("bare", "first_drawing"), 1) + " ms"],
        ["idle, pointer beside the toolbar buttons, program / X server CPU",
         show(each(game, lambda s: s["idle_toolbar"][0]), 2) + " % / " +
         show(each(game, lambda s: s["idle_toolbar"][1]), 2) + " %"],
        ["key to present, median / slowest (20 keys a session)",
         show(median([v for s in game for v in s["key_ms"]]), 2) + " / " +
         show(max([v for s in game for v in s["key_ms"]], default=None), 2) + " ms"],
        ["one present, the host thread's processor time (median)",
         show(median([v for s in game for v in s["present_us"]]), 0) + " µs"],
        ["headless: start to the complete screen / the tool's --help",
         show(r["headless"]["start_ms"], 1) + " / " + show(r["headless"]["help_ms"], 1) + " ms"],
        ["headless: peak resident memory / --help",
         show(r["headless"]["peak_kb"] / 1024, 1) + " / " +
         show(r["headless"]["help_peak_kb"] / 1024, 1) + " MB"],
    ])


if __name__ == "__main__":
    main()
