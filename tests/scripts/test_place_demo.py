"""scripts/place-demo, the step of scripts/build that writes dist/demo: an
author's changes to the demo survive a build, and nothing of theirs is ever
deleted, whether or not the demo's own files changed meanwhile.

Run after scripts/build (it runs the demo maker it builds):
    python3 tests/scripts/test_place_demo.py"""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLACE = os.path.join(ROOT, "scripts", "place-demo")
MAKE_DEMO = os.path.join(ROOT, "build", "native", "tools", "make_demo")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


class PlaceDemoTests(unittest.TestCase):

    def setUp(self):
        if not os.access(MAKE_DEMO, os.X_OK):
            self.skipTest("no %s: run scripts/build first" % MAKE_DEMO)
        self.dist = tempfile.mkdtemp(prefix="velmora-dist-")
        self.addCleanup(shutil.rmtree, self.dist, True)
        write(os.path.join(self.dist, "brisola.exe"), b"menu 1")
        write(os.path.join(self.dist, "corvanta.exe"), b"editor 1")
        # The demo maker as it is, and as it would be after a change to the
        # demo's sources (its readme grows a line).
        self.changed_maker = os.path.join(self.dist, "..", os.path.basename(self.dist) + "-maker")
        write(self.changed_maker, ('#!/bin/sh\n"%s" "$1" && printf "new line\\r\\n" >>"$1/readme.txt"\n'
                                   % MAKE_DEMO).encode())
        os.chmod(self.changed_maker, 0o755)
        self.addCleanup(os.remove, self.changed_maker)
        self.demo = os.path.join(self.dist, "demo")
        self.ini = os.path.join(self.demo, "brisola.ini")

    def place(self, maker=MAKE_DEMO):
        r = subprocess.run([PLACE, maker, self.dist], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True, timeout=60)
        self.assertEqual(0, r.returncode, r.stdout)
        return r.stdout

    def set_aside(self):
        return sorted(glob.glob(os.path.join(self.dist, "demo.old-*")))

    def author_edits(self):
        write(self.ini, read(self.ini).replace(b"Read me", b"My own"))
        write(os.path.join(self.demo, "mine.txt"), b"mine")

    def test_a_fresh_build_makes_the_demo_with_the_programs(self):
        self.assertEqual("", self.place())
        self.assertEqual(b"menu 1", read(os.path.join(self.demo, "brisola.exe")))
        self.assertEqual(b"editor 1", read(os.path.join(self.demo, "corvanta.exe")))
        self.assertIn(b"Read me", read(self.ini))
        # Built again unchanged: replaced without a word, nothing set aside.
        self.assertEqual("", self.place())
        self.assertEqual([], self.set_aside())

    def test_a_changed_demo_survives_a_build(self):
        self.place()
        self.author_edits()
        write(os.path.join(self.dist, "brisola.exe"), b"menu 2")
        said = self.place()
        self.assertIn("has changes of yours; kept", said)
        self.assertIn(b"My own", read(self.ini))
        self.assertEqual(b"mine", read(os.path.join(self.demo, "mine.txt")))
        self.assertEqual(b"menu 2", read(os.path.join(self.demo, "brisola.exe")))   # new programs
        self.assertEqual([], self.set_aside())
        # And at the build after that, still.
        self.place()
        self.assertIn(b"My own", read(self.ini))

    def test_new_demo_files_replace_an_unchanged_demo_and_set_a_changed_one_aside(self):
        self.place()
        # Unchanged by the author: the new demo takes its place.
        self.assertEqual("", self.place(self.changed_maker))
        self.assertTrue(read(os.path.join(self.demo, "readme.txt")).endswith(b"new line\r\n"))
        self.assertEqual([], self.set_aside())
        # Changed by the author, and the demo's files change again.
        self.author_edits()
        said = self.place()
        aside = self.set_aside()
        self.assertEqual(1, len(aside), said)
        self.assertIn("yours is kept as " + aside[0], said)
        self.assertIn(b"My own", read(os.path.join(aside[0], "brisola.ini")))
        self.assertEqual(b"mine", read(os.path.join(aside[0], "mine.txt")))
        self.assertIn(b"Read me", read(self.ini))
        self.assertFalse(read(os.path.join(self.demo, "readme.txt")).endswith(b"new line\r\n"))

    def test_a_demo_with_no_record_that_differs_is_set_aside(self):
        # A demo from before the record was kept, or copied in by hand.
        os.makedirs(self.demo)
        write(self.ini, b"someone's\r\n")
        said = self.place()
        aside = self.set_aside()
        self.assertEqual(1, len(aside), said)
        self.assertIn("is kept as " + aside[0], said)
        self.assertEqual(b"someone's\r\n", read(os.path.join(aside[0], "brisola.ini")))
        self.assertIn(b"Read me", read(self.ini))


if __name__ == "__main__":
    unittest.main()
