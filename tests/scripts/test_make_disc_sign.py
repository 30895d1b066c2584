"""scripts/make-disc --sign hands the certificate's password to osslsigncode
without putting it on any command line or in its output: from the author's
password file, or, typed at a terminal with the echo off, through a pipe. A
stand-in osslsigncode first on PATH writes down the arguments it was given
and the password it read. Also: the options that go with --sign are refused
without it, and a password file others may read is warned of.

Run after scripts/build (it needs dist/velmora-check and dist/demo):
    python3 tests/scripts/test_make_disc_sign.py"""
import os
import select
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAKE_DISC = os.path.join(ROOT, "scripts", "make-disc")
DEMO = os.path.join(ROOT, "dist", "demo")
PASSWORD = "s3cret words"

# Writes each argument on a line of its own to $SIGN_LOG, what -readpass
# names to $SIGN_LOG.password, and the input with a mark as the output.
STAND_IN = r"""#!/bin/sh
for a in "$@"; do printf '%s\n' "$a"; done >>"$SIGN_LOG"
echo -- >>"$SIGN_LOG"
in= out= pass=
while [ $# -gt 0 ]; do
    case $1 in
        -in) in=$2; shift ;;
        -out) out=$2; shift ;;
        -readpass) pass=$2; shift ;;
    esac
    shift
done
[ -z "$pass" ] || { cat "$pass"; echo; } >>"$SIGN_LOG.password"
{ cat "$in"; printf 'signed'; } >"$out"
"""


class SignPasswordTests(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(DEMO, "brisola.exe")):
            raise unittest.SkipTest("no demo disc in %s: run scripts/build first" % DEMO)
        cls.work = tempfile.mkdtemp(prefix="velmora-sign-password-")
        cls.addClassCleanup(shutil.rmtree, cls.work, True)
        bin_dir = os.path.join(cls.work, "bin")
        os.mkdir(bin_dir)
        stand_in = os.path.join(bin_dir, "osslsigncode")
        with open(stand_in, "w") as f:
            f.write(STAND_IN)
        os.chmod(stand_in, 0o755)
        cls.folder = os.path.join(cls.work, "menu")
        shutil.copytree(DEMO, cls.folder)
        cls.cert = os.path.join(cls.work, "author.pfx")
        with open(cls.cert, "wb") as f:
            f.write(b"not read by the stand-in")
        cls.password_file = os.path.join(cls.work, "password")
        with open(os.open(cls.password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(PASSWORD + "\n")
        cls.path = bin_dir + os.pathsep + os.environ["PATH"]

    def env(self, name):
        log = os.path.join(self.work, name + ".log")
        for stale in (log, log + ".password"):
            if os.path.exists(stale):
                os.remove(stale)
        return dict(os.environ, PATH=self.path, SIGN_LOG=log), log

    def calls(self, log):
        """The argument lists osslsigncode was started with."""
        with open(log) as f:
            text = f.read()
        return [c.strip("\n").split("\n") for c in text.split("--\n") if c.strip()]

    def read_password(self, log):
        if not os.path.exists(log + ".password"):
            return []
        with open(log + ".password") as f:
            return [line for line in f.read().splitlines() if line]

    def test_password_from_a_file_or_none(self):
        cases = [   # what is given, the -readpass expected, the passwords read
            (["--password-file", self.password_file], self.password_file, [PASSWORD, PASSWORD]),
            ([], None, []),
        ]
        for extra, readpass, read in cases:
            with self.subTest(options=extra):
                env, log = self.env("file")
                iso = os.path.join(self.work, "file.iso")
                r = subprocess.run([MAKE_DISC, self.folder, iso, "--sign", self.cert,
                                    "--timestamp", "http://ts.example/"] + extra,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, timeout=300, env=env)
                self.assertEqual(0, r.returncode, r.stdout)
                self.assertNotIn(PASSWORD, r.stdout)
                calls = self.calls(log)
                self.assertEqual(2, len(calls), calls)   # the menu and the editor
                for argv in calls:
                    self.assertNotIn(PASSWORD, "\n".join(argv))
                    self.assertEqual(["sign", "-pkcs12", self.cert, "-h", "sha256", "-ts", "http://ts.example/"],
                                     argv[:7])
                    if readpass:
                        self.assertEqual(readpass, argv[argv.index("-readpass") + 1])
                    else:
                        self.assertNotIn("-readpass", argv)
                self.assertEqual(read, self.read_password(log))

    def test_password_typed_at_a_terminal_is_not_echoed_and_goes_through_a_pipe(self):
        env, log = self.env("terminal")
        iso = os.path.join(self.work, "terminal.iso")
        master, slave = os.openpty()
        p = subprocess.Popen([MAKE_DISC, self.folder, iso, "--sign", self.cert], stdin=slave, stdout=slave,
                             stderr=slave, env=env, close_fds=True)
        os.close(slave)
        seen = b""

        def read_until(done):
            nonlocal seen
            while not done():
                ready, _, _ = select.select([master], [], [], 120)
                if not ready:
                    raise AssertionError("make-disc said nothing more:\n" + seen.decode(errors="replace"))
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the terminal closed: the script has ended
                    return
                if not chunk:
                    return
                seen += chunk
        try:
            read_until(lambda: b"password of author.pfx" in seen)
            os.write(master, (PASSWORD + "\n").encode())
            read_until(lambda: False)
            self.assertEqual(0, p.wait(120), seen.decode(errors="replace"))
        finally:
            if p.poll() is None:
                p.kill()
            os.close(master)
        self.assertNotIn(PASSWORD.encode(), seen)   # the terminal did not echo it
        calls = self.calls(log)
        self.assertEqual(2, len(calls), calls)
        for argv in calls:
            self.assertNotIn(PASSWORD, "\n".join(argv))
            self.assertEqual("/dev/stdin", argv[argv.index("-readpass") + 1])
        self.assertEqual([PASSWORD, PASSWORD], self.read_password(log))

    def test_refusals_and_warnings(self):
        readable = os.path.join(self.work, "readable")
        with open(readable, "w") as f:
            f.write(PASSWORD)
        os.chmod(readable, 0o644)
        cases = [   # options, exit status, what it says
            (["--password-file", self.password_file], 1, "--password-file and --timestamp go with --sign"),
            (["--sign", os.path.join(self.work, "none.pfx")], 1, "is not a certificate file that can be read"),
            (["--sign", self.cert, "--timestamp", "ts.example"], 1, "is no http:// or https:// address"),
            (["--sign", self.cert, "--password-file", readable], 0, "others may read %s; chmod go= it" % readable),
        ]
        for extra, status, said in cases:
            with self.subTest(options=extra):
                env, _ = self.env("refusals")
                r = subprocess.run([MAKE_DISC, self.folder, os.path.join(self.work, "r.iso")] + extra,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   text=True, timeout=300, env=env)
                self.assertEqual(status, r.returncode, r.stdout)
                self.assertIn(said, r.stdout)
                self.assertNotIn(PASSWORD, r.stdout)


if __name__ == "__main__":
    unittest.main()
