"""End-to-end tests of the menu's life under the real pointer, under Wine:
titles, sounds and highlights following the pointer, the blinking browse
tab, the idle animation after a rest, a soak of pointer moves that must leave
the process's GDI objects and private memory where they were, and broken
title files that must never stop the menu.

Run:  python3 tests/wine/test_pointer.py [DIST_FOLDER] [unittest options]
(see test_menu.py for the dist folder and harness.py for VELMORA_DISPLAY
and VELMORA_KEEP).

The pointer is moved with xdotool, so the moves take Wine's whole input
path. What the window shows is read from crops of the screen; the stored
pictures are drawn to fixed rules, so one pixel tells each look apart: the
brightest ring of a button face's left cap (its pixel 8,8) and the centre of
the browse tab (its pixel 4,8).
"""

import os
import statistics
import subprocess
import sys
import time
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import agent  # noqa: E402
import harness  # noqa: E402
import test_menu  # noqa: E402
from test_menu import BACKGROUND, FRAME, HEIGHT, MENU, TITLE_COLOUR, WIDTH, _note  # noqa: E402

# Each title file of the test's menu folder is one colour all over.
TITLES = {
    "title0.bmp": (230, 40, 40), "title1.bmp": (40, 200, 60), "title2.bmp": (60, 60, 230),
    "title3.bmp": (220, 200, 40), "title4.bmp": (40, 200, 210),
    "titlel.bmp": (150, 70, 200), "titlex.bmp": (250, 140, 20), "titlem.bmp": TITLE_COLOUR,
}

FACE_LOOKS = {(0xFF, 0xF8, 0xE0): "normal", (0xFF, 0x00, 0x00): "highlighted",
              (0x00, 0xFF, 0x00): "pressed", (0x00, 0xF8, 0x00): "lit"}
TAB_LOOKS = {(0xFF, 0xF8, 0x00): "yellow", (0xFF, 0xF8, 0xE0): "cream"}

# Window-relative pixels read (the client area starts at FRAME).
TITLE_PIXEL = (FRAME + 3 + 88, FRAME + 4 + 36)
TAB_PIXEL = (FRAME + 3 + 4, FRAME + 84 + 8)


def face_pixel(i):
    return (FRAME + 16 + 8, FRAME + 84 + 24 * i + 8)


def _offset(point, dx=0, dy=0):
    return (point[0] + dx, point[1] + dy)


# The elements the pointer visits: name, window-relative points inside it
# (the first is where it enters), the title file it shows, its button index.
# The points keep off the pixels that are read.
ELEMENTS = [("button %d" % i, [_offset(test_menu.button_point(i), dx) for dx in (-40, 0, 40)],
             "title%d.bmp" % i, i) for i in range(5)] + [
    ("browse tab", [(FRAME + 3 + x, FRAME + 84 + 3) for x in (2, 6, 2)], "titlel.bmp", None),
    ("exit bar", [(FRAME + 3 + 4, FRAME + 113 + y) for y in (20, 50, 70)], "titlex.bmp", None),
]
ON_TITLE = [_offset(TITLE_PIXEL, 30, 10), _offset(TITLE_PIXEL, 31, 10)]


class View:
    """The menu window as one crop of the screen."""

    def __init__(self, shot, t):
        self.shot, self.t = shot, t

    def pixel(self, point):
        return self.shot.pixel(*point)

    def faces(self):
        return [FACE_LOOKS.get(self.pixel(face_pixel(i)), self.pixel(face_pixel(i))) for i in range(5)]

    def tab(self):
        return TAB_LOOKS.get(self.pixel(TAB_PIXEL), self.pixel(TAB_PIXEL))

    def title(self):
        return self.pixel(TITLE_PIXEL)

    def __repr__(self):
        return "faces %s, tab %s, title %s" % (self.faces(), self.tab(), self.title())


def view_of(session, win):
    """The window as it is on the screen now."""
    x, y = win.x, win.y
    t = time.monotonic()
    r = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (WIDTH, HEIGHT, x, y),
                        "-depth", "8", "ppm:-"], env=dict(os.environ, DISPLAY=session.harness.display),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
    if r.returncode != 0:
        raise harness.HarnessError("import failed: %s" % r.stderr.decode(errors="replace"))
    return View(harness._parse_ppm(r.stdout), (t + time.monotonic()) / 2)


def wait_view(session, win, menu, predicate, timeout, what):
    """Reads the window until predicate(view) holds; returns that view."""
    deadline = time.monotonic() + timeout
    while True:
        v = view_of(session, win)
        if predicate(v):
            return v
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for %s; last seen: %s" % (what, v))
        if not menu.running():
            raise AssertionError("the menu ended while waiting for %s" % what)


def point_at(session, win, points, pause=0.0):
    """Moves the pointer to window-relative points in turn (one xdotool
    call); returns when the last move has been made."""
    args = []
    for p in points:
        args += ["mousemove", str(win.x + p[0]), str(win.y + p[1])]
        if pause:
            args += ["sleep", "%.3f" % pause]
    session.xdotool(*args)
    return time.monotonic()


def write_titles(folder, names=None):
    for name in names or TITLES:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(test_menu.solid_bmp(176, 73, TITLES[name]))


class PointerCase(test_menu.MenuCase):
    """A menu started from a folder with a title of its own colour for every
    element and an option.wav; the pointer parked off the window."""

    @classmethod
    def start_pointer_menu(cls):
        cls.open_session()
        cls.session.move_pointer(5, harness.SCREEN_HEIGHT - 5)
        cls.folder = os.path.join(cls.cd, "menu")
        os.makedirs(cls.folder, exist_ok=True)
        write_titles(cls.folder)
        w = wave.open(os.path.join(cls.folder, "option.wav"), "wb")
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(8000)
        w.writeframes(bytes([128]) * 400)
        w.close()
        cls.start_menu_home()
        # The preload ends with the main title shown and every face normal.
        cls.wait_view(lambda v: v.title() == TITLE_COLOUR and v.faces() == ["normal"] * 5, 15,
                      "the main title after the preload")

    @classmethod
    def view(cls):
        return view_of(cls.session, cls.win)

    @classmethod
    def wait_view(cls, predicate, timeout, what):
        return wait_view(cls.session, cls.win, cls.menu, predicate, timeout, what)

    @classmethod
    def point(cls, *points, pause=0.0):
        return point_at(cls.session, cls.win, points, pause)

    def assert_animates(self, seconds=0.75):
        """The browse tab still changes picture: both looks within a while."""
        seen = set()
        end = time.monotonic() + seconds
        while time.monotonic() < end or len(seen) < 2 and time.monotonic() < end + 0.5:
            seen.add(self.view().tab())
        self.assertEqual({"yellow", "cream"}, seen, "the browse tab stopped blinking")


# ---------------------------------------------------------------------------
# Titles, sounds, highlights, the blink and the idle animation
# ---------------------------------------------------------------------------

class PointerTests(PointerCase):
    """One menu for every check; they run in name order, the rest last."""

    @classmethod
    def setUpClass(cls):
        cls.start_pointer_menu()

    def test_browse_tab_alternates_yellow_and_cream_every_300_ms(self):
        samples = []
        end = time.monotonic() + 2.5
        while time.monotonic() < end:
            v = self.view()
            samples.append((v.t, v.tab()))
        seen = " ".join("%s@%.0f" % (look, 1000 * (t - samples[0][0])) for t, look in samples)
        self.assertEqual({"yellow", "cream"}, {look for _, look in samples}, seen)
        changes = [t for (t0, a), (t, b) in zip(samples, samples[1:]) if a != b]
        gaps = [b - a for a, b in zip(changes, changes[1:])]
        period = statistics.median(b - a for (a, _), (b, _) in zip(samples, samples[1:]))
        _note("browse tab: %d changes in 2.5 s, median %.0f ms apart (read every %.0f ms)"
              % (len(changes), 1000 * statistics.median(gaps), 1000 * period))
        # Each phase is 300 ms, read with the screen-grab's own jitter: a
        # missed change would show as 600 ms, a doubled one as a short gap.
        self.assertGreaterEqual(len(changes), 6, seen)
        self.assertTrue(all(0.3 - 2 * period - 0.05 <= g <= 0.3 + 2 * period + 0.05 for g in gaps),
                        ["%.0f" % (1000 * g) for g in gaps])
        self.assertAlmostEqual(0.3, statistics.median(gaps), delta=0.06)

    def test_pointing_shows_title_highlight_and_plays_option_wav_once(self):
        option = MENU + "\\option.wav"
        for name, points, title, button in ELEMENTS:
            with self.subTest(element=name):
                mark = self.menu.trace_mark()
                heard = len(self.menu.sounds())
                self.point(*points, pause=0.05)        # in, then about inside it
                time.sleep(0.45)                       # a flash tick has come
                v = self.view()
                self.assertEqual(TITLES[title], v.title(), "title after pointing at %s: %s" % (name, v))
                if button is not None:
                    expected = ["normal"] * 5
                    expected[button] = "highlighted"
                    self.assertEqual(expected, v.faces())
                calls = [c for c in self.menu.calls("sndPlaySoundA") if c.line > mark]
                self.assertEqual(1, len(calls), calls)
                self.assertEqual(1, calls[0].args[1].value)        # SND_ASYNC
                sounds = harness._wait_until(lambda: self.menu.sounds()[heard:], 5, 0.05,
                                             "the sound's file name")
                self.assertEqual([option], sounds)

    def test_pressing_with_right_or_middle_shows_the_pressed_face_and_opens_nothing(self):
        # Any mouse button presses a face and its release highlights it; only
        # the left button's click opens the button's link.
        self.point(ELEMENTS[0][1][0])
        self.wait_view(lambda v: v.faces()[0] == "highlighted", 3, "button 0 highlighted")
        for number, name in ((3, "right"), (2, "middle")):
            with self.subTest(button=name):
                mark = self.menu.trace_mark()
                self.session.xdotool("mousedown", str(number))
                self.wait_view(lambda v: v.faces()[0] == "pressed", 3, "the pressed face")
                time.sleep(0.7)                        # flash ticks leave a pressed face alone
                self.assertEqual("pressed", self.view().faces()[0])
                self.session.xdotool("mouseup", str(number))
                self.wait_view(lambda v: v.faces()[0] == "highlighted", 3, "the highlighted face")
                time.sleep(0.5)
                self.assertEqual([], [c for c in self.menu.calls("ShellExecuteA") if c.line > mark])
                self.assertTrue(self.menu.running())

    def test_rest_lights_a_face_with_its_title_and_a_move_ends_it(self):
        last_move = self.point(*ON_TITLE)
        time.sleep(15)
        lit = self.wait_view(lambda v: "lit" in v.faces(), 10, "a lit face after resting")
        after = lit.t - last_move
        _note("idle animation: first face lit %.2f s after the last move" % after)
        # The idle counter passes its threshold after 67 flash ticks, the
        # animation's next tick (600 ms apart) lights the face.
        self.assertGreaterEqual(after, 19.7)
        self.assertLessEqual(after, 21.5)
        faces = lit.faces()
        self.assertEqual(1, faces.count("lit"), lit)
        self.assertTrue(all(f in ("normal", "lit") for f in faces), lit)
        button = faces.index("lit")
        self.assertEqual(TITLES["title%d.bmp" % button], lit.title(), lit)

        moved = self.point(ON_TITLE[0])
        ended = self.wait_view(lambda v: "lit" not in v.faces(), 3, "the lit face to go out")
        _note("idle animation: ended %.2f s after the move" % (ended.t - moved))
        self.assertLessEqual(ended.t - moved, 0.6 + 0.25)   # the next tick, read a little late
        title = ended.title()
        end = time.monotonic() + 1.5                        # two more ticks: nothing lights again
        while time.monotonic() < end:
            v = self.view()
            self.assertEqual(["normal"] * 5, v.faces(), v)
            self.assertEqual(title, v.title(), v)


# ---------------------------------------------------------------------------
# Soak
# ---------------------------------------------------------------------------

class PointerSoakTests(PointerCase):
    MOVES = 2000

    @classmethod
    def setUpClass(cls):
        cls.start_pointer_menu()

    def moves_handled(self):
        return agent.stats(self.session)["moves"]

    def test_pointer_moves_leave_gdi_objects_and_memory_where_they_were(self):
        # Over every element and the title in turn: each move switches the
        # title, loading a picture and painting the window.
        route = [points[0] for _, points, _, _ in ELEMENTS] + [ON_TITLE[0]]

        def drive(count):
            start = self.moves_handled()
            k = 0
            while self.moves_handled() - start < count:
                batch = [route[(k + j) % len(route)] for j in range(100)]
                k += len(batch)
                self.point(*batch, pause=0.004)
                self.assertTrue(self.menu.running(), "the menu ended during the moves")
            # Counted with the same title on show each time: a title of
            # another size than the title area (the main title here) keeps
            # its stretched copy while it is shown.
            self.point(ON_TITLE[0])
            time.sleep(0.7)         # the ticks after the last move
            figures = agent.stats(self.session)
            figures["resident"] = agent.resident_private_kib(self.menu.pid)
            return figures

        warm = drive(200)           # fonts, caches and the sound thread's first use
        t0 = time.monotonic()
        done = drive(self.MOVES)
        _note("soak: %d moves handled in %.1f s; GDI objects %d -> %d, private memory %d -> %d KiB,"
              " heap blocks in use %d -> %d bytes, resident private %d -> %d KiB"
              % (done["moves"] - warm["moves"], time.monotonic() - t0, warm["gdi"], done["gdi"],
                 warm["private"] // 1024, done["private"] // 1024, warm["heap"], done["heap"],
                 warm["resident"], done["resident"]))
        self.assertGreaterEqual(done["moves"] - warm["moves"], self.MOVES)
        self.assertGreater(done["paints"] - warm["paints"], self.MOVES // 2, "the moves were not painted")
        self.assertGreater(warm["gdi"], 0, "no GDI handle table seen")
        self.assertEqual(warm["gdi"], done["gdi"])
        # One title picture is 38 KB: keeping one in a hundred would grow by
        # 760 KB over the moves. The bytes in use in the heaps are exact, so
        # they are held to 16 KB (seen: 4 to 7 KB of Wine's own, whatever the
        # number of moves); a block of 16 bytes kept at every move fails.
        self.assertLessEqual(done["private"], warm["private"] + 512 * 1024)
        self.assertLessEqual(done["heap"], warm["heap"] + 16 * 1024)
        # The resident pages Linux counts catch what no heap holds. A block of
        # about a megabyte (seen 944 to 1044 KiB) is kept or given back at
        # rest from one run to the next, either way, so that much is allowed
        # on top.
        self.assertLessEqual(done["resident"], warm["resident"] + 1536)
        self.assert_animates()


# ---------------------------------------------------------------------------
# Broken title files
# ---------------------------------------------------------------------------

GOOD = test_menu.solid_bmp(176, 73, (90, 90, 90))
FOLDER = object()
BROKEN = [      # kind, what the file is (None: no file)
    ("missing", None),
    ("empty", b""),
    ("cut short inside its pixels", GOOD[:54 + 3000]),
    ("not a BMP", b"Not a picture at all.\r\n" * 50),
    ("a folder", FOLDER),
]


class BrokenTitleTests(PointerCase):
    """Title files that cannot be shown, replaced while the menu runs (it
    reads a title file at every switch): the menu goes on blinking, pointing
    and animating, showing only its stored pictures and the title it had."""

    @classmethod
    def setUpClass(cls):
        cls.start_pointer_menu()

    def make(self, name, content):
        path = os.path.join(self.folder, name)
        if os.path.isdir(path):
            os.rmdir(path)
        elif os.path.exists(path):
            os.remove(path)
        if content is FOLDER:
            os.mkdir(path)
        elif content is not None:
            with open(path, "wb") as f:
                f.write(content)

    def test_menu_carries_on_over_broken_titles_when_pointed_at_and_at_rest(self):
        # Pointing at every element, each kind in turn for every title file.
        for kind, content in BROKEN:
            with self.subTest(pointing=kind):
                for name in TITLES:
                    if name != "titlem.bmp":
                        self.make(name, content)
                for _, points, _, _ in ELEMENTS:
                    self.point(*points, pause=0.03)
                self.point(*ELEMENTS[2][1][:2])               # rest on button 2
                time.sleep(0.4)
                v = self.view()
                self.assertTrue(self.menu.running(), "the menu ended")
                self.assertEqual(TITLE_COLOUR, v.title(), "the title changed: %s" % v)
                self.assertEqual(["normal", "normal", "highlighted", "normal", "normal"], v.faces())
                self.assert_animates()

        # At rest: one kind for each button's title, others for the main and
        # the browse tab's titles, through one whole cycle of the animation:
        # 24 s lighting buttons, 8.4 s blinking the main title, 4.8 s the
        # browse tab's; then it lights buttons again.
        for (kind, content), name in zip(BROKEN, ["title%d.bmp" % i for i in range(5)]):
            self.make(name, content)
        self.make("titlem.bmp", BROKEN[2][1])
        self.make("titlel.bmp", FOLDER)
        last_move = self.point(*ON_TITLE)
        time.sleep(19)
        first = self.wait_view(lambda v: "lit" in v.faces(), 5, "the idle animation to start")
        lit, titles, late, quiet = set(), set(), None, []
        while late is None:
            v = self.view()
            self.assertTrue(self.menu.running(), "the menu ended during the idle animation")
            faces = v.faces()
            self.assertTrue(all(f in ("normal", "lit") for f in faces), v)
            self.assertLessEqual(faces.count("lit"), 1, v)
            self.assertIn(v.tab(), ("yellow", "cream"), v)
            titles.add(v.title())
            if "lit" in faces:
                lit.add(faces.index("lit"))
                if 24.5 < v.t - first.t < 36.7:
                    quiet.append(v)
                if v.t - first.t > 36.5:
                    late = v
            self.assertLess(v.t - first.t, 42, "no button lit again after the title blinks")
        _note("broken titles at rest: buttons lit %s; first lit %.1f s after the last move, "
              "lit again %.1f s later" % (sorted(lit), first.t - last_move, late.t - first.t))
        self.assertGreaterEqual(len(lit), 3, "the animation did not go from button to button")
        # While the titles blink, no button is lit.
        self.assertEqual([], ["%.1f s: %s" % (v.t - first.t, v) for v in quiet])
        # Only the title it had, or the background while a title blinks off.
        self.assertLessEqual(titles, {TITLE_COLOUR, BACKGROUND})
        self.assert_animates()


def tearDownModule():
    harness.close_shared()


if __name__ == "__main__":
    test_menu.main()
