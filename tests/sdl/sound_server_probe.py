#!/usr/bin/python3
"""The game's window heard through a real sound server: what its null sink plays, recorded from
its monitor and stamped on the monotonic clock, against input sent to the window on the same
clock.

  sound_server_probe.py latency   20 clicks on an empty square: from each click to the first
                                  sample of its 100 Hz tone at the sound server, each tone's
                                  length, and the stream's name, icon and role in the mixer.
  sound_server_probe.py soak S    the about box's clicks for S seconds: every click whole,
                                  of its length, none lost or split (an underrun would do both).

Needs DISPLAY with the game's window named Quadrivo, PULSE_SERVER, parec and pactl. Prints its
figures; exits 1 when one is off its bound.
"""
import os
import subprocess
import sys
import threading
import time

import numpy as np
from Xlib import X, XK, display
from Xlib.ext import xtest

RATE = 48000


class Recording:
    """parec of the null sink's monitor, each chunk stamped as it arrives."""

    def __init__(self):
        self.proc = subprocess.Popen(
            ["parec", "-d", "nul.monitor", "--raw", "--latency-msec=1", "--format=s16le",
             "--rate=%d" % RATE, "--channels=1"], stdout=subprocess.PIPE)
        self.chunks, self.stamps, self.ends = [], [], []
        self.count = 0
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        fd = self.proc.stdout.fileno()
        pending = b""
        while True:
            data = os.read(fd, 4096)
            stamp = time.monotonic()
            if not data:
                return
            data = pending + data
            whole = len(data) // 2 * 2
            pending = data[whole:]
            self.chunks.append(data[:whole])
            self.count += whole // 2
            self.stamps.append(stamp)
            self.ends.append(self.count)

    def await_flow(self):
        """Until the recorder has delivered a second of sound: it takes a second or two to start
        on a busy machine, and clicks before that would go unheard."""
        for _ in range(200):
            if self.count > RATE:
                return
            time.sleep(0.05)
        sys.exit("the recorder delivers nothing")

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join()
        self.samples = np.frombuffer(b"".join(self.chunks), dtype="<i2").astype(float)
        # A chunk arrives after its last sample was played: the earliest arrivals, second by
        # second, lie on the line of the monitor's clock (which drifts a little from the host's).
        ends = np.array(self.ends, dtype=float)
        late = np.array(self.stamps) - ends / RATE
        second = (ends // RATE).astype(int)
        xs, ys = [], []
        for s in np.unique(second):
            pick = np.where(second == s)[0]
            best = pick[np.argmin(late[pick])]
            xs.append(ends[best])
            ys.append(late[best])
        if len(xs) > 1:
            self.slope, self.offset = np.polyfit(xs, ys, 1)
        else:
            self.slope, self.offset = 0.0, ys[0]

    def time_of(self, index):
        return index / RATE + self.offset + self.slope * index

    def index_of(self, t):
        return int((t - self.offset) / (1 / RATE + self.slope))


def sounding(samples, threshold=300):
    """Stretches of sound: (first, last) sample above the threshold, merged over gaps of a
    half period of 100 Hz."""
    loud = np.where(np.abs(samples) > threshold)[0]
    if len(loud) == 0:
        return []
    breaks = np.where(np.diff(loud) > RATE // 200)[0]
    firsts = np.concatenate(([loud[0]], loud[breaks + 1]))
    lasts = np.concatenate((loud[breaks], [loud[-1]]))
    return list(zip(firsts, lasts))


def steps(samples, first, last):
    """The first and last step of the wave within [first, last]: the peaks of its change."""
    d = np.abs(np.diff(samples[first:last + 1]))
    big = np.where(d > 0.4 * d.max())[0]
    def peak(i):  # the largest change within 4 samples, to a fraction of a sample
        lo = max(i - 4, 1)
        i = lo + int(np.argmax(d[lo:min(i + 5, len(d) - 1)]))
        c = d[i - 1] - 2 * d[i] + d[i + 1]
        return first + i + (0.5 * (d[i - 1] - d[i + 1]) / c if c else 0)
    return peak(big[0]), peak(big[-1])


class Window:
    def __init__(self):
        self.d = display.Display()
        for _ in range(200):
            self.window = self._find(self.d.screen().root)
            if self.window is not None:
                break
            time.sleep(0.1)
        else:
            sys.exit("no window named Quadrivo")
        g = self.window.get_geometry()
        pos = self.window.translate_coords(self.d.screen().root, 0, 0)
        scale = min(g.width // 640, g.height // 480)
        self.left = -pos.x + (g.width - 640 * scale) // 2
        self.top = -pos.y + (g.height - 480 * scale) // 2
        self.scale = scale

    def _find(self, w):
        for child in w.query_tree().children:
            if child.get_wm_name() == "Quadrivo" and child.get_attributes().map_state == X.IsViewable:
                return child
            found = self._find(child)
            if found is not None:
                return found
        return None

    def colour_at(self, x, y):
        """The colour at the game's screen pixel (x, y) as 0xRRGGBB."""
        root = self.d.screen().root
        pos = self.window.translate_coords(root, 0, 0)
        image = root.get_image(-pos.x + self.left + self.scale * x,
                               -pos.y + self.top + self.scale * y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        b, g, r = image.data[0], image.data[1], image.data[2]
        return r << 16 | g << 8 | b

    def await_board(self):
        """Until the starting board is drawn (a3 a dark blue square) and a little after."""
        for _ in range(400):
            if self.colour_at(60, 310) == 0x0000FF:
                time.sleep(0.5)
                return
            time.sleep(0.05)
        sys.exit("the board was never drawn")

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=self.left + self.scale * x,
                         y=self.top + self.scale * y)
        self.d.sync()

    def press(self):
        xtest.fake_input(self.d, X.ButtonPress, 1)
        self.d.sync()
        return time.monotonic()

    def release(self):
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()


def stream_properties():
    """The game's playback stream as the mixer lists it: its properties, once it is there."""
    for _ in range(100):
        out = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True,
                             text=True).stdout
        props = {}
        for line in out.splitlines():
            line = line.strip()
            if " = " in line:
                key, value = line.split(" = ", 1)
                props[key] = value.strip('"')
        if props:
            return props
        time.sleep(0.1)
    return {}


def check(ok, message):
    print(("" if ok else "FAIL: ") + message)
    return ok


def latency():
    window = Window()
    window.await_board()
    props = stream_properties()
    good = True
    for key, wanted in [("application.name", "Quadrivo"), ("media.name", "Quadrivo"),
                        ("media.role", "game"), ("application.icon_name", "quadrivo")]:
        good &= check(props.get(key) == wanted,
                      "the stream's %s: %s" % (key, props.get(key, "(none)")))
    rec = Recording()
    rec.await_flow()
    window.move(60, 310)  # the middle of a3, an empty square
    clicks = []
    for _ in range(20):
        time.sleep(0.35)
        clicks.append(window.press())
        time.sleep(0.03)
        window.release()
    time.sleep(0.5)
    rec.stop()
    tones = sounding(rec.samples)
    delays, lengths = [], []
    for click in clicks:
        near = [t for t in tones if 0 <= rec.time_of(t[0]) - click < 0.2]
        if not near:
            good &= check(False, "no tone after the click at %.3f s" % click)
            continue
        first, last = near[0]
        onset, stop = steps(rec.samples, max(first - 48, 0), last)
        delays.append((rec.time_of(first) - click) * 1000)
        lengths.append((stop - onset) / RATE * 1000)
    if not delays:
        return False
    delays, lengths = np.array(delays), np.array(lengths)
    print("click to the first sample at the sound server: median %.1f ms over %d clicks "
          "(%.1f to %.1f); the monitor's clock %+.3f %% of the host's" %
          (np.median(delays), len(delays), delays.min(), delays.max(), rec.slope * RATE * 100))
    print("tone lengths: %.2f to %.2f ms" % (lengths.min(), lengths.max()))
    good &= check(len(delays) == 20, "%d of 20 clicks heard" % len(delays))
    good &= check(np.median(delays) <= 15, "median latency %.1f ms, at most 15" % np.median(delays))
    # A tone is 40 ms of the host's clock; its wait may overrun that on a busy machine.
    good &= check(lengths.min() > 39.8 and abs(np.median(lengths) - 40) < 0.3,
                  "no tone short of 40 ms, their median %.2f ms" % np.median(lengths))
    return good


def soak(seconds):
    window = Window()
    window.await_board()
    stream_properties()
    rec = Recording()
    rec.await_flow()
    window.key("F1")
    start = time.monotonic()
    time.sleep(seconds)
    window.key("Escape")
    time.sleep(0.5)
    rec.stop()
    tones = sounding(rec.samples)
    begin = rec.index_of(start)
    lengths, holes = [], []
    for first, last in tones:
        if first < begin:
            continue
        onset, stop = steps(rec.samples, max(first - 48, 0), last)
        lengths.append((stop - onset) / RATE * 1000)
        holes.append(longest_quiet(rec.samples[int(onset) + 2:int(stop) - 2]) / RATE * 1000)
    lengths, holes = np.array(lengths), np.array(holes)
    bad = np.where((lengths <= 19.5) | (holes >= 1))[0]
    for i in bad[:10]:
        print("click %d of %d: %.2f ms long, quiet for %.2f ms inside" %
              (i + 1, len(lengths), lengths[i], holes[i]))
    print("soak: %d clicks over %.0f s, lengths %.2f to %.2f ms (median %.2f, 99th "
          "percentile %.2f), longest quiet inside a click %.2f ms" %
          (len(lengths), seconds, lengths.min(), lengths.max(), np.median(lengths),
           np.percentile(lengths, 99), holes.max()))
    good = check(len(lengths) > seconds * 5, "clicks heard all along: %d" % len(lengths))
    # A click is 20 ms of the host's clock, and its wait may overrun that on a busy machine;
    # an underrun drops a millisecond or more, which cuts a click short or leaves a hole in it.
    good &= check(lengths.min() > 19.5, "no click cut short (shortest %.2f ms)" % lengths.min())
    good &= check(holes.max() < 1, "no hole in a click (longest quiet %.2f ms)" % holes.max())
    good &= check(abs(np.median(lengths) - 20) < 0.3,
                  "the clicks' median length %.2f ms" % np.median(lengths))
    return good


def longest_quiet(samples, threshold=50):
    """The longest run of samples closer to 0 than the threshold."""
    quiet = np.concatenate(([0], (np.abs(samples) < threshold).astype(int), [0]))
    edges = np.diff(quiet)
    starts, ends = np.where(edges == 1)[0], np.where(edges == -1)[0]
    return int((ends - starts).max()) if len(starts) else 0


if __name__ == "__main__":
    ok = latency() if sys.argv[1] == "latency" else soak(float(sys.argv[2]))
    sys.exit(0 if ok else 1)
