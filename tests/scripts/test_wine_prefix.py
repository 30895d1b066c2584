"""scripts/wine-prefix: the prefix it makes draws title-bar buttons with
Wine's symbol font and opens text files, web pages and pictures as a
visitor's Windows does; a prefix of an older form is made again, a ready one
is kept.

Run:  python3 tests/scripts/test_wine_prefix.py
It makes one prefix (about 15 s, 590 MB, removed at the end)."""
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "wine-prefix")
PROBE = os.path.join(ROOT, "tests", "wine", "prefix_probe.c")
CC = "i686-w64-mingw32-gcc-win32"

NOTEPAD = '"C:\\windows\\system32\\notepad.exe" "%1"'
BROWSER = '"C:\\windows\\system32\\winebrowser.exe" "%1"'
OPENS = {".txt": NOTEPAD, ".htm": BROWSER, ".html": BROWSER, ".bmp": BROWSER, ".jpg": BROWSER,
         ".png": BROWSER, ".gif": BROWSER, "http": BROWSER}


def wine_env(prefix):
    return dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")


class WinePrefixTests(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        missing = [t for t in ("wine", "wineserver", CC) if shutil.which(t) is None]
        if missing:
            raise unittest.SkipTest("missing host tools: " + ", ".join(missing))
        cls.work = tempfile.mkdtemp(prefix="velmora-prefix-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        cls.addClassCleanup(subprocess.run, ["wineserver", "-k"], env=wine_env(cls.prefix_path()),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.probe = os.path.join(cls.work, "probe.exe")
        subprocess.run([CC, "-Os", "-s", "-Wall", PROBE, "-o", cls.probe, "-lshlwapi", "-lgdi32"],
                       check=True)
        # A prefix left by an older form of the script, given by a relative
        # path (Wine itself refuses one).
        old = cls.prefix_path()
        os.makedirs(old)
        with open(os.path.join(old, ".velmora-ready"), "w") as f:
            f.write("\n")
        with open(os.path.join(old, "left-over"), "w") as f:
            f.write("x")
        cls.made = subprocess.run([SCRIPT, "prefix"], cwd=cls.work, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, timeout=300)

    @classmethod
    def prefix_path(cls):
        return os.path.join(cls.work, "prefix")

    def probe_lines(self, *kinds):
        out = os.path.join(self.work, "probe.txt")
        r = subprocess.run(["wine", self.probe, "Z:" + out.replace("/", "\\")] + list(kinds),
                           env=wine_env(self.prefix_path()), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=120)
        self.assertEqual(0, r.returncode, r.stdout)
        with open(out, encoding="cp1252") as f:
            return [line.rstrip("\r\n").split("\t") for line in f]

    def test_an_older_prefix_is_made_again(self):
        self.assertEqual(0, self.made.returncode, self.made.stdout)
        prefix = self.prefix_path()
        self.assertFalse(os.path.exists(os.path.join(prefix, "left-over")))
        self.assertTrue(os.path.isfile(os.path.join(prefix, "system.reg")))

    def test_a_ready_prefix_is_kept(self):
        mark = os.path.join(self.prefix_path(), "kept")
        with open(mark, "w") as f:
            f.write("x")
        self.addCleanup(os.remove, mark)
        r = subprocess.run([SCRIPT, self.prefix_path()], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=60)
        self.assertEqual((0, ""), (r.returncode, r.stdout))
        self.assertTrue(os.path.exists(mark))

    def test_title_bar_symbols_and_what_opens_common_files(self):
        lines = self.probe_lines(*OPENS)
        # Without the symbol font Wine picks a text face and draws the
        # buttons as the letters 0, 1 and r.
        self.assertEqual(["font", "Marlett", "4"], lines[0])
        self.assertEqual({kind: command for kind, command in OPENS.items()},
                         {line[1]: line[2] for line in lines[1:]})


if __name__ == "__main__":
    unittest.main()
