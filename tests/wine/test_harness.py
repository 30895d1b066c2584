"""Checks of the Wine harness itself.

The relay-trace parser is checked against lines as Wine 8 writes them. The
rest of the machinery (prefix copies, Xvfb, window following, screenshots,
clicks, keys, the recorder, teardown) is checked by running the menu's
end-to-end tests against probe.c, a small stand-in that makes the menu's
system calls with the menu's geometry.

Run:  python3 tests/wine/test_harness.py [unittest options]
scripts/test runs only RelayParsingTests and TeardownTests: the probe stands in for the menu's
calls and geometry, not for its pictures, so the pixel checks of the real
menu do not hold for it. Run the rest when changing the harness.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import harness  # noqa: E402
import test_menu  # noqa: E402


class RelayParsingTests(unittest.TestCase):

    def parse(self, lines):
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".trace", delete=False) as f:
            f.write("\n".join(lines) + "\n")
        self.addCleanup(os.remove, f.name)
        return harness.Trace(f.name)

    def test_arguments(self):
        cases = [   # argument list as relayed, (value, text, cut) per argument
            ('00010048,ffffffff,00000400,00000000,000000be,000000ce,00000050',
             [(0x10048, None, False), (0xffffffff, None, False), (1024, None, False), (0, None, False),
              (190, None, False), (206, None, False), (0x50, None, False)]),
            (r'00010048,00000000,0040a17c "D:\\nothere.doc",00000000,0040a178 "D:\\",00000003',
             [(0x10048, None, False), (0, None, False), (0x40a17c, "D:\\nothere.doc", False),
              (0, None, False), (0x40a178, "D:\\", False), (3, None, False)]),
            # commas, parentheses, quotes and line ends inside strings; cp1252
            (r'00000000,0061fa10 "a, (b) \"c\"\r\nd\xe9",0061fa00 "Velmora",00000010',
             [(0, None, False), (0x61fa10, 'a, (b) "c"\r\nd\u00e9', False),
              (0x61fa00, "Velmora", False), (16, None, False)]),
            # a string the relay cut short; a wide string
            (r'0061f000 "abc"...,0061e000 L"x\00e9\\y"',
             [(0x61f000, "abc", True), (0x61e000, "x\u00e9\\y", False)]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                got = [(a.value, a.text, a.cut) for a in harness.parse_args(text)]
                self.assertEqual(expected, got)

    def test_calls_processes_and_sounds(self):
        t = self.parse([
            r'281.221:00d8:00dc:trace:loaddll:build_module Loaded L"D:\\menu\\brisola.exe" at 00400000: native',
            r'281.223:00d8:00dc:trace:loaddll:build_module Loaded L"C:\\windows\\system32\\kernel32.dll" at 7B600000: builtin',
            r'281.294:00e0:00e4:trace:loaddll:build_module Loaded L"C:\\windows\\system32\\explorer.exe" at 00400000: builtin',
            r'281.534:00d8:00dc:Call winmm.sndPlaySoundA(0061fb3c,00000001) ret=00401e4c',
            r"281.534:00d8:00dc:trace:winmm:MULTIMEDIA_PlaySound pszSound='0061FB3C' hmod=00000000 fdwSound=00000001",
            r'281.536:00d8:00dc:Ret  winmm.sndPlaySoundA() retval=00000001 ret=00401e4c',
            r'281.536:00d8:011c:trace:winmm:proc_PlaySound SoundName=L"D:\\menu\\enter.wav" !',
            r'281.540:00d8:00dc:Call user32.MessageBoxA(00010048,0061fa10 "x",0061fa00 "Velmora",00000010) ret=00401f4f',
            r'281.541:00d8:00dc:Call window proc 0x7b0a1234 (hwnd=00010048,msg=WM_TIMER,wp=00000001,lp=00000000)',
            # a timer tick moving the window while the box is up
            r'281.568:00d8:00dc:Call user32.SetWindowPos(00010048,00000000,000003a1,00000000,00000000,00000000,00000015) ret=00401810',
            r'281.570:00d8:00dc:Ret  user32.SetWindowPos() retval=00000001 ret=00401810',
            r'281.571:00d8:00dc:Ret  window proc 0x7b0a1234 (hwnd=00010048,msg=WM_TIMER,wp=00000001,lp=00000000) retval=00000000',
            r'281.580:00e0:00e4:Call user32.SetWindowPos(00020050,00000000,00000000,00000000,00000001,00000001,00000010) ret=00402000',
            r'282.100:00d8:00dc:Ret  user32.MessageBoxA() retval=00000001 ret=00401f4f',
        ])
        pid = t.pid_of("D:\\menu\\brisola.exe")
        self.assertEqual(0xd8, pid)
        self.assertEqual(0xd8, t.pid_of("BRISOLA.EXE"))
        self.assertEqual(0xe0, t.pid_of("explorer.exe"))
        calls = t.calls_of(pid)
        self.assertEqual(["sndPlaySoundA", "MessageBoxA", "SetWindowPos"], [c.name for c in calls])
        self.assertEqual([1, 1, 1], [c.retval for c in calls])
        self.assertEqual((0x10048, 0, 929, 0, 0, 0, 0x15), calls[2].ints)
        self.assertEqual(1, len(t.calls_of(0xe0, "SetWindowPos")))
        self.assertIsNone(t.calls_of(0xe0)[0].retval)      # never returned
        self.assertEqual(["D:\\menu\\enter.wav"], t.sounds_of(pid))


class TeardownTests(unittest.TestCase):
    """A harness and a session, started and closed, leave no pipe or file
    open behind them (Python reports those as ResourceWarning)."""

    def test_closing_leaves_nothing_open(self):
        import gc
        import warnings
        missing = harness.missing_tools()
        if missing:
            self.skipTest("missing host tools: " + ", ".join(missing))
        with warnings.catch_warnings(record=True) as seen:
            warnings.simplefilter("always")
            h = harness.WineHarness().start()
            try:
                s = h.session("teardown")
                s.start_server()
                s.close()
            finally:
                h.close()
            del h, s
            gc.collect()
        self.assertEqual([], [str(w.message) for w in seen if issubclass(w.category, ResourceWarning)])


class ProbeMenu:
    """Runs a menu test class against the probe."""
    dist = None

    @classmethod
    def dist_folder(cls):
        return ProbeMenu.dist


def setUpModule():
    if harness.missing_tools():
        return          # the menu test classes skip with the reason
    folder = os.path.join(harness.shared().workdir, "probe-dist")
    harness.build_win32(os.path.join(HERE, "probe.c"), os.path.join(folder, test_menu.EXE_NAME),
                        libs=["-lwinmm"])
    ProbeMenu.dist = folder


def tearDownModule():
    harness.close_shared()


class ProbeStartTests(ProbeMenu, test_menu.StartTests):
    pass


class ProbeRootFolderTests(ProbeMenu, test_menu.RootFolderTests):
    pass


class ProbeButtonTests(ProbeMenu, test_menu.ButtonTests):
    pass


class ProbeExitTests(ProbeMenu, test_menu.ExitTests):
    pass


if __name__ == "__main__":
    unittest.main()
