"""End-to-end: malformed pictures and sounds on the demo disc, under Wine.

Every case is a file made here from a row of the tables below: BMP files cut
short, empty, of absurd sizes, of every bit depth (the valid ones must
show), with broken run-length streams, odd bit-field masks, palettes too
large, empty or past the end, pixel offsets beyond the file, files of other
formats named .bmp, and folders named like the files; the four sounds
empty, cut short, not RIFF, folders, and broken in their chunks.

A case goes into a copy of the demo disc (dist/demo) as back.bmp, as the
title of a button, the browse tab or the exit bar, or as a sound, and the
menu is started there, pointed at every element with the real pointer, made
to open a link, left at rest until its idle animation runs, and ended with
a click on its exit bar. It must never fault (no "Unhandled" exception in
Wine's output, the process alive until the exit, exit code 0) nor hang (each
pointing is answered on the screen; the window slides out and the process
ends). A title it cannot read leaves the title on show as it was; one it can
read shows.

One start carries many cases: back.bmp and the sounds at the start, the
button click and the exit each take one, the titles and option.wav are read
again at every pointing and are replaced between pointings. The starts run
side by side, each with an X screen and a Wine session of its own.

Run:  python3 tests/wine/test_media.py [DIST_FOLDER] [unittest options]
(see test_menu.py for the dist folder, harness.py for VELMORA_KEEP).
"""

import math
import os
import shutil
import struct
import sys
import threading
import time
import traceback
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import harness  # noqa: E402
import test_menu  # noqa: E402
import test_pointer  # noqa: E402
from test_menu import EXE_NAME, EXIT_BAR_POINT, GAP_POINT, HOME_X, _note  # noqa: E402
from test_pointer import ELEMENTS, ON_TITLE, face_pixel  # noqa: E402

FOLDER = "a folder"             # the case is a folder named like the file
SHOWN = "shown"                 # what the expectation column holds besides a colour
REFUSED = "refused"             # the menu keeps what it showed
ANY = "any"                     # only that the menu carries on

REFERENCE = (20, 120, 60)       # the main title of every start, one colour all over
DECOY = (90, 90, 90)            # palette entry 0 of indexed cases that show another entry
W, H = 176, 73                  # the title area's size in pixels


# ---------------------------------------------------------------------------
# BMP files
# ---------------------------------------------------------------------------

def bmp(width, height, bits, pixels, palette=(), compression=0, header=40, masks=None,
        offset=None, colours=None, file_size=None, image_size=None, cut=None):
    """A BMP file: the file header, an info header of `header` bytes (12: the
    old core header), bit-field masks after a 40-byte header when given,
    the palette ((r, g, b) each), then the pixels. Every field can be given
    a value that does not fit the rest; cut keeps only the file's first
    bytes."""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, 1, bits)
        pal = b"".join(bytes((b, g, r)) for r, g, b in palette)
    else:
        count = len(palette) if colours is None else colours
        info = struct.pack("<IiiHHIIiiII", header & 0xFFFFFFFF, width, height, 1, bits, compression,
                           len(pixels) if image_size is None else image_size, 2835, 2835, count, 0)
        if header > 40 and masks is not None:
            info += struct.pack("<III", *masks)
        info += bytes(max(0, header - len(info)))
        if header == 40 and masks is not None:
            info += struct.pack("<III", *masks)
        pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    start = 14 + len(info) + len(pal)
    total = start + len(pixels)
    data = struct.pack("<2sIHHI", b"BM", total if file_size is None else file_size, 0, 0,
                       start if offset is None else offset) + info + pal + pixels
    return data if cut is None else data[:cut]


def rows(width, height, bits, value):
    """Uncompressed rows, every pixel `value`: a palette index, an
    (r, g, b) at 24 bits, a packed pixel at 16 and 32."""
    if bits == 1:
        row = bytes([0xFF if value else 0]) * ((width + 7) // 8)
    elif bits == 4:
        row = bytes([value << 4 | value]) * ((width + 1) // 2)
    elif bits == 8:
        row = bytes([value]) * width
    elif bits == 16:
        row = struct.pack("<H", value) * width
    elif bits == 24:
        row = bytes((value[2], value[1], value[0])) * width
    else:
        row = struct.pack("<I", value) * width
    return (row + bytes(-len(row) % 4)) * abs(height)


def runs(width, height, index, four=False, rows_given=None, end=True):
    """A run-length stream of one index: a run per row, its end, and the
    picture's end; only the bottom rows_given rows when given."""
    value = index << 4 | index if four else index
    row = b""
    left = width
    while left:
        n = min(left, 255)
        row += bytes((n, value))
        left -= n
    stream = (row + b"\0\0") * (height if rows_given is None else rows_given)
    return stream + (b"\0\1" if end else b"")


def palette(n, at, colour):
    """n distinct colours with `colour` at index `at` and DECOY at 0."""
    out = [((i * 37) % 200 + 30, (i * 91) % 200 + 30, (i * 53) % 200 + 40) for i in range(n)]
    if n:
        out[0] = DECOY
    out[at] = colour
    return out


def colour(k):
    """The k-th colour of the cases that show: distinct, never the
    reference, the decoy, black or white."""
    return (40 + (k * 67) % 180, 30 + (k * 113) % 190, 50 + (k * 151) % 170)


def largest(c):
    """The largest picture accepted, 4096 x 4096 at 8 bits (16 MB)."""
    return bmp(4096, 4096, 8, bytes([1]) * (4096 * 4096), palette(256, 1, c))


def good_title(c):
    return bmp(W, H, 24, rows(W, H, 24, c))


def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\0" + b"\xff\0\0" * 4 * 4)) + chunk(b"IEND", b""))


def gif():
    return (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + b"\xff\0\0\0\0\0"
            + b",\0\0\0\0\1\0\1\0\0\2\2D\1\0;")


def jpeg():
    return (b"\xff\xd8\xff\xe0" + struct.pack(">H", 16) + b"JFIF\0\1\1\0\0\1\0\1\0\0"
            + b"\xff\xdb" + struct.pack(">H", 67) + b"\0" + bytes(range(1, 65))
            + b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, 8, 8, 1) + b"\1\x11\0" + b"\xff\xd9")


def title_cases():
    """(what, file or FOLDER, expectation): a colour it must show, REFUSED
    or ANY."""
    c = [colour(k) for k in range(40)]
    base = good_title(c[0])
    eight = bmp(W, H, 8, rows(W, H, 8, 200), palette(256, 200, c[3]))

    def at(data, pos, fmt, value):
        return data[:pos] + struct.pack(fmt, value) + data[pos + struct.calcsize(fmt):]

    return [
        # cut short
        ("zero length", b"", REFUSED),
        ("only BM", b"BM", REFUSED),
        ("only the file header", base[:14], REFUSED),
        ("cut inside the info header", base[:30], REFUSED),
        ("only the headers", base[:54], REFUSED),
        ("cut inside the pixels", base[:54 + 3000], REFUSED),
        ("cut a byte short", base[:-1], REFUSED),
        ("cut inside the palette", eight[:54 + 300], REFUSED),
        # sizes
        ("100000 x 100000 over a small picture's pixels", at(at(base, 18, "<i", 100000), 22, "<i", 100000),
         REFUSED),
        ("2147483647 wide", at(at(base, 18, "<i", 0x7FFFFFFF), 22, "<i", 1), REFUSED),
        ("negative width", at(base, 18, "<i", -W), REFUSED),
        ("the lowest height", at(base, 22, "<i", -0x80000000), REFUSED),
        ("4097 x 4096, just over the largest", at(at(base, 18, "<i", 4097), 22, "<i", 4096), REFUSED),
        ("core header, 65535 x 65535", bmp(0xFFFF, 0xFFFF, 24, rows(W, H, 24, c[1]), header=12), REFUSED),
        ("header size 4294967295", at(base, 14, "<I", 0xFFFFFFFF), REFUSED),
        ("4096 x 4096 at 8 bits, the largest accepted", largest(c[36]), c[36]),
        ("top-down (negative height)", bmp(W, -H, 24, rows(W, H, 24, c[2])), c[2]),
        ("file and image sizes lying", bmp(W, H, 24, rows(W, H, 24, c[4]), file_size=0xFFFFFFFF,
                                           image_size=0x7FFFFFFF), c[4]),
        ("file size far too small", bmp(W, H, 24, rows(W, H, 24, c[5]), file_size=10, image_size=0), c[5]),
        # bit depths
        ("1 bit", bmp(W, H, 1, rows(W, H, 1, 1), palette(2, 1, c[6])), c[6]),
        ("4 bits", bmp(W, H, 4, rows(W, H, 4, 9), palette(16, 9, c[7])), c[7]),
        ("8 bits", eight, c[3]),
        ("16 bits (5-5-5)", bmp(W, H, 16, rows(W, H, 16, 31 << 10 | 31 << 5)), (255, 255, 0)),
        ("24 bits, core header", bmp(W, H, 24, rows(W, H, 24, c[8]), header=12), c[8]),
        ("32 bits, the fourth byte set", bmp(W, H, 32, rows(W, H, 32, 0xAB000000 | 0x103070)),
         (0x10, 0x30, 0x70)),
        ("8 bits, core header", bmp(W, H, 8, rows(W, H, 8, 5), palette(256, 5, c[9]), header=12), c[9]),
        ("bit depth 0", at(base, 28, "<H", 0), REFUSED),
        ("bit depth 2", bmp(W, H, 2, rows(W, H, 8, 0)[:W * H // 4 + 200], palette(4, 1, c[10])), REFUSED),
        ("bit depth 64", at(base, 28, "<H", 64), REFUSED),
        # run-length streams
        ("RLE8", bmp(W, H, 8, runs(W, H, 1), palette(2, 1, c[11]), compression=1), c[11]),
        ("RLE4", bmp(W, H, 4, runs(W, H, 3, four=True), palette(16, 3, c[12]), compression=2), c[12]),
        ("RLE8 without its end marker", bmp(W, H, 8, runs(W, H, 1, end=False), palette(2, 1, c[13]),
                                            compression=1), c[13]),
        # The stream stops after ten rows: the rest, the title's middle
        # with it, shows palette entry 0.
        ("RLE8 cut after ten rows", bmp(W, H, 8, runs(W, H, 1, rows_given=10, end=False),
                                        palette(2, 0, c[14]), compression=1), c[14]),
        ("RLE8 absolute run longer than the file", bmp(W, H, 8, b"\0\xff\1\2\3", palette(2, 0, c[15]),
                                                       compression=1), c[15]),
        ("RLE8 moves far past the top", bmp(W, H, 8, b"\0\2\xff\xff" * 50 + b"\5\1", palette(2, 0, c[16]),
                                            compression=1), c[16]),
        ("RLE8 rows past the top", bmp(W, H, 8, runs(W, 4 * H, 1), palette(2, 1, c[17]), compression=1),
         c[17]),
        ("RLE8 only the end marker", bmp(W, H, 8, b"\0\1", palette(2, 0, c[18]), compression=1), c[18]),
        ("RLE4 cut inside an absolute run", bmp(W, H, 4, b"\0\xfe\x12\x34", palette(16, 0, c[19]),
                                                compression=2), c[19]),
        ("RLE4 indices past a two-colour palette", bmp(W, H, 4, runs(W, H, 15, four=True),
                                                       palette(2, 1, c[20]), compression=2), (0, 0, 0)),
        ("RLE8 at 4 bits", bmp(W, H, 4, runs(W, H, 1), palette(16, 1, c[21]), compression=1), REFUSED),
        ("RLE4 at 24 bits", bmp(W, H, 24, runs(W, H, 1, four=True), compression=2), REFUSED),
        ("RLE8 top-down", bmp(W, -H, 8, runs(W, H, 1), palette(2, 1, c[22]), compression=1), REFUSED),
        ("RLE8 stream beyond the end", bmp(W, H, 8, runs(W, H, 1), palette(2, 1, c[23]), compression=1,
                                           offset=1 << 20), REFUSED),
        # bit fields
        ("16 bits, 5-6-5 fields", bmp(W, H, 16, rows(W, H, 16, 63 << 5 | 31), compression=3,
                                      masks=(0xF800, 0x07E0, 0x001F)), (0, 255, 255)),
        ("32 bits, blue-green-red fields, V5 header", bmp(W, H, 32, rows(W, H, 32, 0x205080), compression=3,
                                                          header=124, masks=(0xFF, 0xFF00, 0xFF0000)),
         (0x80, 0x50, 0x20)),
        ("32 bits, three masks on the top byte", bmp(W, H, 32, rows(W, H, 32, 0x7F123456), compression=3,
                                                     masks=(0xFF000000,) * 3), (0x7F, 0x7F, 0x7F)),
        ("16 bits, one-bit masks", bmp(W, H, 16, rows(W, H, 16, 0x8001), compression=3,
                                       masks=(0x8000, 0x4000, 0x0001)), (255, 0, 255)),
        ("32 bits, every mask zero", bmp(W, H, 32, rows(W, H, 32, 0xFFFFFF), compression=3,
                                         masks=(0, 0, 0)), (0, 0, 0)),
        ("32 bits, masks full of gaps", bmp(W, H, 32, rows(W, H, 32, 0x5A5A5A5A), compression=3,
                                            masks=(0xF0F0F0F0, 0x0F0F0F0F, 0x55555555)), ANY),
        ("16 bits, masks past the pixel's 16 bits", bmp(W, H, 16, rows(W, H, 16, 0xFFFF), compression=3,
                                                        masks=(0xFFFF0000, 0xFFFFFFFF, 0x8000001F)), ANY),
        ("bit fields at 24 bits", bmp(W, H, 24, rows(W, H, 24, c[24]), compression=3,
                                      masks=(0xFF0000, 0xFF00, 0xFF)), REFUSED),
        ("bit fields at 8 bits", bmp(W, H, 8, rows(W, H, 8, 1), palette(2, 1, c[25]), compression=3,
                                     masks=(0xE0, 0x1C, 0x03)), REFUSED),
        ("bit fields cut off", bmp(W, H, 32, rows(W, H, 32, 0), compression=3,
                                   masks=(0xFF0000, 0xFF00, 0xFF), cut=60), REFUSED),
        # palettes
        ("257 colours at 8 bits", bmp(W, H, 8, rows(W, H, 8, 1), palette(257, 1, c[26])), REFUSED),
        ("4294967295 colours named", bmp(W, H, 8, rows(W, H, 8, 1), palette(256, 1, c[27]),
                                         colours=0xFFFFFFFF), REFUSED),
        ("no colours named: a full palette", bmp(W, H, 4, rows(W, H, 4, 6), palette(16, 6, c[28]),
                                                 colours=0), c[28]),
        ("no colours at all: indices are black", bmp(W, H, 8, rows(W, H, 8, 1), colours=0), (0, 0, 0)),
        ("two colours named at 8 bits", bmp(W, H, 8, rows(W, H, 8, 1), palette(2, 1, c[29])), c[29]),
        ("an index past the palette is black", bmp(W, H, 8, rows(W, H, 8, 7), palette(2, 1, c[30])),
         (0, 0, 0)),
        ("a palette past the end", bmp(W, H, 8, b"", palette(256, 1, c[31]), cut=54 + 500), REFUSED),
        ("a palette over the pixels", bmp(W, H, 8, rows(W, H, 8, 1), palette(256, 1, c[32]),
                                          offset=54 + 64), REFUSED),
        ("24 bits with a palette passed over", bmp(W, H, 24, rows(W, H, 24, c[33]), palette(16, 1, c[34])),
         c[33]),
        # pixel offsets
        ("pixel offset beyond the end", at(base, 10, "<I", len(base) + 4096), REFUSED),
        ("pixel offset 4294967295", at(base, 10, "<I", 0xFFFFFFFF), REFUSED),
        ("pixel offset at the end", at(base, 10, "<I", len(base)), REFUSED),
        ("pixel offset inside the header", at(base, 10, "<I", 20), REFUSED),
        ("pixel offset 0: right after the palette", bmp(W, H, 1, rows(W, H, 1, 1), palette(2, 1, c[35]),
                                                        offset=0), c[35]),
        ("pixels so far on that the rows do not fit", at(base, 10, "<I", 54 + 600), REFUSED),
        # other files named .bmp
        ("a PNG", png(), REFUSED),
        ("a JPEG", jpeg(), REFUSED),
        ("a GIF", gif(), REFUSED),
        ("a WAV", wav(), REFUSED),
        ("text", b"This is not a picture.\r\n" * 40, REFUSED),
        ("a JPEG inside a BMP header", bmp(W, H, 24, jpeg(), compression=4), REFUSED),
        ("a PNG inside a BMP header", bmp(W, H, 24, png(), compression=5), REFUSED),
        ("an OS/2 bitmap array", b"BA" + base[2:], REFUSED),
        ("a folder", FOLDER, REFUSED),
    ]


# back.bmp, read once at the start: (what, file or FOLDER, expectation),
# the expectation being what the gap between two buttons shows.
def background_cases():
    broken = bmp(190, 206, 8, runs(190, 206, 1, rows_given=20, end=False), palette(2, 0, (150, 40, 170)),
                 compression=1)
    return [
        ("4096 x 4096 at 8 bits, the largest accepted", largest((200, 110, 30)), (200, 110, 30)),
        ("RLE8 cut after twenty rows", broken, (150, 40, 170)),
        ("100000 x 100000, cut short", bmp(100000, 100000, 24, rows(190, 206, 24, (1, 2, 3))), REFUSED),
        ("a folder", FOLDER, REFUSED),
    ]


# ---------------------------------------------------------------------------
# WAV files
# ---------------------------------------------------------------------------

def wav(tag=1, channels=1, rate=8000, bits=8, align=None, per_second=None, frames=None,
        riff=b"RIFF", form=b"WAVE", riff_size=None, fmt_size=None, data_size=None, fmt=True, data=True):
    """A RIFF WAVE file; every field can be given a value that does not fit
    the rest."""
    frames = bytes([128]) * 1600 if frames is None else frames
    align = channels * bits // 8 if align is None else align
    per_second = rate * align if per_second is None else per_second
    body = form
    if fmt:
        f = struct.pack("<HHIIHH", tag, channels, rate, per_second, align, bits)
        body += b"fmt " + struct.pack("<I", len(f) if fmt_size is None else fmt_size) + f
    if data:
        body += b"data" + struct.pack("<I", len(frames) if data_size is None else data_size) + frames
    return riff + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


# The four ways every one of the four sounds is broken, one start each
# (enter.wav at the start, button.wav at a click, exit.wav at the exit).
def sound_damages(good):
    return [
        ("cut short", good[:len(good) // 3]),
        ("zero length", b""),
        ("not RIFF", b"This is not a sound.\r\n" * 40),
        ("a folder", FOLDER),
    ]


# option.wav, read at every pointing: more ways still.
def option_cases():
    return [
        ("cut inside its format", wav()[:30]),
        ("only the RIFF header", wav()[:12]),
        ("a RIFF of another form", wav(form=b"AVI ")),
        ("RIFF size 4294967295", wav(riff_size=0xFFFFFFFF)),
        ("format chunk of 4294967280 bytes", wav(fmt_size=0xFFFFFFF0)),
        ("format chunk of 2 bytes", wav(fmt_size=2)),
        ("data chunk of 2147483647 bytes", wav(data_size=0x7FFFFFFF)),
        ("no data chunk", wav(data=False)),
        ("no format chunk", wav(fmt=False)),
        ("MPEG layer 3 tag over PCM bytes", wav(tag=0x55)),
        ("no channels", wav(channels=0)),
        ("200 channels", wav(channels=200)),
        ("sample rate 0", wav(rate=0)),
        ("block align 0", wav(align=0)),
        ("0 bits per sample", wav(bits=0)),
        ("a BMP named .wav", good_title((9, 9, 9))),
        ("zero length", b""),
        ("not RIFF", b"RIFX" + wav()[4:]),
        ("a folder", FOLDER),
    ]


# ---------------------------------------------------------------------------
# One start of the menu
# ---------------------------------------------------------------------------

def put(path, content):
    """Writes a case's file, or makes the folder that stands for it, in
    place of whatever the path held."""
    if os.path.isdir(path):
        os.rmdir(path)
    elif os.path.lexists(path):
        os.remove(path)
    if content is FOLDER:
        os.mkdir(path)
    else:
        with open(path, "wb") as f:
            f.write(content)


def disc_background(ini_path):
    """The window background colour a disc's brisola.ini names (lines 18 to
    20)."""
    with open(ini_path, "rb") as f:
        lines = f.read().decode("cp1252").replace("\r\n", "\n").split("\n")
    return tuple(int(v) for v in lines[17:20])


class Start:
    """One start of the menu on a copy of the demo disc with its cases: a
    background, the three start, click and exit sounds, rounds of titles
    (one for each pointed element) and an option.wav for each pointing.
    play() runs it on its own X screen and records failures instead of
    raising, so that starts can run side by side."""

    def __init__(self, index, background, enter, button, exit_, rounds, options):
        self.index = index
        self.background, self.enter, self.button, self.exit = background, enter, button, exit_
        self.rounds, self.options = rounds, options
        self.failures = []
        self.doing = "nothing yet"
        self.cases = 1 + 3 + sum(1 for r in rounds for c in r if c) + len(options)
        self.seconds = None

    def expect(self, ok, text):
        if not ok:
            self.failures.append("%s: %s" % (self.doing, text))

    def play(self, screen, demo):
        t0 = time.monotonic()
        self.menu = None
        try:
            self._play(screen, demo)
        except Exception:
            self.failures.append("%s: %s" % (self.doing, traceback.format_exc(limit=3).strip()))
        finally:
            self.seconds = time.monotonic() - t0
            if self.menu is not None:
                with open(self.menu.trace_path, "r", encoding="utf-8", errors="replace") as f:
                    faults = [line.strip() for line in f if "Unhandled" in line or "starting debugger" in line]
                self.expect(not faults, "Wine reported %s" % faults[:3])
            if getattr(self, "session", None) is not None:
                self.session.close()

    def _play(self, screen, demo):
        s = self.session = screen.session("media%d" % self.index)
        cd = s.host_dir("cd")
        s.map_drive("d", cd)
        disc = os.path.join(cd, "demo")
        shutil.copytree(demo, disc)
        background = disc_background(os.path.join(disc, "brisola.ini"))
        place = lambda name: os.path.join(disc, name)  # noqa: E731
        put(place("titlem.bmp"), good_title(REFERENCE))
        put(place("back.bmp"), self.background[1])
        for name, case in (("enter.wav", self.enter), ("button.wav", self.button), ("exit.wav", self.exit)):
            put(place(name), case[1])
        for (_, _, name, _), case in zip(ELEMENTS, self.rounds[0]):
            if case:
                put(place(name), case[1])
        s.move_pointer(5, harness.SCREEN_HEIGHT - 5)

        self.doing = "start with back.bmp %s, enter.wav %s, titles %s" % (
            self.background[0], self.enter[0], ", ".join(c[0] for c in self.rounds[0] if c))
        menu = self.menu = s.start("D:\\demo\\" + EXE_NAME, cwd=disc, name="menu")
        win, _, _ = test_menu.wait_home(s, menu)

        def view():
            return test_pointer.view_of(s, win)

        def wait(predicate, timeout, what):
            return test_pointer.wait_view(s, win, menu, predicate, timeout, what)

        # The preload read every title; the main title is the last.
        wait(lambda v: v.title() == REFERENCE, 15, "the main title after the preload")
        gap = view().pixel(GAP_POINT)
        expected = self.background[2]
        self.expect(gap == (background if expected == REFUSED else expected),
                    "the window's background shows %s" % (gap,))

        options = iter(self.options)
        for r, titles in enumerate(self.rounds):
            if r:
                for (_, _, name, _), case in zip(ELEMENTS, titles):
                    if case:
                        put(place(name), case[1])
            for (element, points, name, _), case in zip(ELEMENTS, titles):
                sound = next(options, None)
                if sound:
                    put(place("option.wav"), sound[1])
                self.doing = "%s as %s%s" % (case[0] if case else "the demo's title", name,
                                              ", option.wav %s" % sound[0] if sound else "")
                test_pointer.point_at(s, win, ON_TITLE)
                wait(lambda v: v.title() == REFERENCE, 3, "the main title back")
                test_pointer.point_at(s, win, points, pause=0.03)
                want = case[2] if case else ANY
                if isinstance(want, tuple):
                    wait(lambda v: v.title() == want, 3, "the title to show")
                else:
                    time.sleep(0.35)
                    v = view()
                    self.expect(want != REFUSED or v.title() == REFERENCE,
                                "the title changed to %s" % (v.title(),))
                self.expect(menu.running(), "the menu ended")

        # A click on the first button (its link opens a text file) plays
        # button.wav.
        self.doing = "button.wav %s" % self.button[0]
        mark = menu.trace_mark()
        win.click(*test_menu.button_point(0))
        menu.wait_call("ShellExecuteA", 10, after=mark, returned=True)

        # At rest: the idle animation lights the buttons in turn, reading
        # the last round's titles.
        self.doing = "at rest with the last titles"
        test_pointer.point_at(s, win, ON_TITLE)
        wait(lambda v: v.title() == REFERENCE, 3, "the main title back")
        wait(lambda v: "lit" in v.faces(), 30, "the idle animation")
        lit = set()
        end = time.monotonic() + 2.0
        while time.monotonic() < end:
            faces = view().faces()
            self.expect(faces.count("lit") <= 1, "faces %s" % faces)
            lit.update(i for i, f in enumerate(faces) if f == "lit")
        self.expect(len(lit) >= 2, "the animation stopped at button %s" % sorted(lit))

        # The exit bar: the window slides out, the process ends normally.
        self.doing = "exit with exit.wav %s" % self.exit[0]
        watch_mark = screen.xwatch.mark()
        win.click(*EXIT_BAR_POINT)
        code = menu.wait(15)
        self.expect(code == 0, "exit code %s" % code)
        xs = [HOME_X] + [x for x in win.xs(since=watch_mark) if x != HOME_X]
        self.expect(len(xs) >= 3 and sorted(set(xs)) == xs, "no slide out: %s" % xs)

        self.doing = "the whole start"
        # The sound thread's own record of each file it was asked to play.
        asked = [name.rsplit("\\", 1)[-1].lower() for name in menu.sounds()]
        for name in ("enter.wav", "button.wav", "exit.wav"):
            self.expect(asked.count(name) == 1, "%s asked for %d times" % (name, asked.count(name)))
        pointed = sum(len(r) for r in self.rounds)
        self.expect(asked.count("option.wav") >= pointed,
                    "option.wav asked for %d times in %d pointings" % (asked.count("option.wav"), pointed))


STARTS = 4      # one for each way the start, click and exit sounds are broken


def plan(demo):
    """The cases dealt out over the starts: titles in turn to each start's
    rounds, one round being a title for each pointed element."""
    titles = title_cases()
    rounds = math.ceil(len(titles) / (STARTS * len(ELEMENTS)))
    backs = background_cases()
    assert len(backs) == STARTS
    starts = []
    for i in range(STARTS):
        mine = titles[i::STARTS]
        mine += [None] * (rounds * len(ELEMENTS) - len(mine))
        sounds = {}
        for k, name in enumerate(("enter.wav", "button.wav", "exit.wav")):
            with open(os.path.join(demo, name), "rb") as f:
                damages = sound_damages(f.read())
            assert len(damages) == STARTS
            sounds[name] = damages[(i + k) % STARTS]
        options = option_cases()
        options = [options[(i * 5 + k) % len(options)] for k in range(rounds * len(ELEMENTS))]
        starts.append(Start(i, backs[i], sounds["enter.wav"], sounds["button.wav"], sounds["exit.wav"],
                            [mine[r * len(ELEMENTS):(r + 1) * len(ELEMENTS)] for r in range(rounds)],
                            options))
    return starts


class MalformedMediaTests(unittest.TestCase):

    def test_the_menu_neither_faults_nor_hangs_on_malformed_media(self):
        missing = harness.missing_tools()
        if missing:
            raise unittest.SkipTest("missing host tools: " + ", ".join(missing))
        demo = os.path.join(test_menu.DIST, "demo")
        if not os.path.isfile(os.path.join(demo, EXE_NAME)):
            raise unittest.SkipTest("no demo disc in %s: run scripts/build" % demo)
        t0 = time.monotonic()
        starts = plan(demo)
        first = harness.shared()
        screens = [first] + [first.another_screen() for _ in starts[1:]]
        threads = [threading.Thread(target=st.play, args=(screen, demo), daemon=True)
                   for st, screen in zip(starts, screens)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(240)
        for screen in screens[1:]:
            screen.close()
        _note("malformed media: %d cases in %d starts side by side, %s s each, %.1f s in all"
              % (sum(st.cases for st in starts), len(starts),
                 "/".join("%.0f" % st.seconds if st.seconds else "?" for st in starts),
                 time.monotonic() - t0))
        for st, t in zip(starts, threads):
            with self.subTest(start=st.index):
                self.assertFalse(t.is_alive(), "start %d still running: %s" % (st.index, st.doing))
                self.assertEqual([], st.failures)


def tearDownModule():
    harness.close_shared()


if __name__ == "__main__":
    test_menu.main()
