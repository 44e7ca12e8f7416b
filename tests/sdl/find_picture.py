#!/usr/bin/python3
"""Where the game's screen stands in a screenshot of a whole display, and how much of it differs.

Usage: find_picture.py SHOT.png SCREEN.png [BITS]
SCREEN.png is the game's 640 x 480 screen (from quadrivo-headless); BITS (default 8) is how many
high bits of each colour component the display keeps (5 on a 16-bit display). Tries the scales 1 and 2; prints
"SCALE X Y DIFFERING" for the first place where a whole row of the screen, at that scale, stands in
the screenshot, DIFFERING being the pixels of the 640 x 480 area that differ from the screen (the
pointer, drawn where the player's pointer is, differs); "none" when the screen is not found.
"""
import subprocess
import sys


def rgb(path):
    size = subprocess.run(["/usr/bin/convert", path, "-format", "%w %h", "info:"],
                          capture_output=True, text=True, check=True).stdout.split()
    data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout
    return int(size[0]), int(size[1]), data


def scaled_row(screen, y, scale):
    row = screen[y * 640 * 3:(y + 1) * 640 * 3]
    return b"".join(row[i:i + 3] * scale for i in range(0, len(row), 3))


def differing(shot, width, screen, scale, left, top):
    count = 0
    for y in range(480 * scale):
        start = ((top + y) * width + left) * 3
        got = shot[start:start + 640 * scale * 3]
        want = scaled_row(screen, y // scale, scale)
        if got != want:
            count += sum(got[i:i + 3] != want[i:i + 3] for i in range(0, len(want), 3))
    return count


def main():
    width, height, shot = rgb(sys.argv[1])
    _, _, screen = rgb(sys.argv[2])
    bits = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    keep = bytes(b & (0xFF << (8 - bits)) & 0xFF for b in range(256))
    shot, screen = shot.translate(keep), screen.translate(keep)
    probe_row = 20  # the toolbar's row: away from the pointer's resting place
    for scale in (2, 1):
        if 640 * scale > width or 480 * scale > height:
            continue
        pattern = scaled_row(screen, probe_row, scale)
        at = shot.find(pattern)
        while at >= 0:
            pixel = at // 3
            left, top = pixel % width, pixel // width - probe_row * scale
            if at % 3 == 0 and left + 640 * scale <= width and 0 <= top <= height - 480 * scale:
                print(scale, left, top, differing(shot, width, screen, scale, left, top))
                return
            at = shot.find(pattern, at + 1)
    print("none")


main()
