"""scripts/run without a display it can use: when no virtual screen can be
started, or the display named by $DISPLAY cannot be opened, it says so and
fails, before building or making a prefix, and never falls back on another
server's screen.

Run:  python3 tests/scripts/test_run.py"""
import os
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUN = os.path.join(ROOT, "scripts", "run")

# Stand-ins for Xvfb: each fails to give a display in its own way.
XVFBS = {
    "display taken": 'echo "Fatal server error: Cannot establish any listening sockets" >&2\nexit 1\n',
    "ends silently": "exit 0\n",
    "killed": "kill -9 $$\n",
}


class RunWithoutDisplayTests(unittest.TestCase):

    def test_no_virtual_screen_is_a_clear_failure(self):
        for kind, body in XVFBS.items():
            with self.subTest(kind=kind), tempfile.TemporaryDirectory() as fake:
                with open(os.path.join(fake, "Xvfb"), "w") as f:
                    f.write("#!/bin/sh\n" + body)
                os.chmod(os.path.join(fake, "Xvfb"), 0o755)
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                env["PATH"] = fake + os.pathsep + env["PATH"]
                r = subprocess.run([RUN], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True, timeout=120)
                self.assertEqual(1, r.returncode, r.stdout + r.stderr)
                self.assertIn("no virtual screen could be started", r.stderr)
                if kind == "display taken":
                    self.assertIn("Cannot establish any listening sockets", r.stderr)
                self.assertNotIn("building", r.stdout)
                self.assertNotIn("starting", r.stdout)

    def test_a_display_that_cannot_be_opened_is_a_clear_failure(self):
        number = next(n for n in range(4242, 4300) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        env = dict(os.environ, DISPLAY=":%d" % number)
        r = subprocess.run([RUN], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                           timeout=120)
        self.assertEqual(1, r.returncode, r.stdout + r.stderr)
        self.assertIn("the display :%d cannot be opened" % number, r.stderr)
        self.assertNotIn("building", r.stdout)


if __name__ == "__main__":
    unittest.main()
