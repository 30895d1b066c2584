"""scripts/size-report on real link maps: tiny Windows programs linked with
the shipped programs' flags, with and without a piece of the C++ library that
brings the exception machinery along, with and without link-time
optimization."""
import hashlib
import os
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPORT = os.path.join(ROOT, "scripts", "size-report")
CXX = "i686-w64-mingw32-g++-win32"
FLAGS = ["-Os", "-fno-exceptions", "-fno-rtti", "-fno-asynchronous-unwind-tables",
         "-fno-unwind-tables", "-ffunction-sections", "-fdata-sections", "-fno-threadsafe-statics"]
LINK = ["-static", "-s", "-Wl,--gc-sections", "-mwindows"]
LTO = ["-flto"]

HEAD = "#include <windows.h>\n"
PLAIN = (HEAD + "int Ticks() { return GetTickCount() & 1; }\n"
         "int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return Ticks(); }\n")
NEW = (HEAD + "int* kept;\nint WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {"
       " kept = new int(GetTickCount()); return *kept & 1; }\n")
STATIC = (HEAD + "struct Clock { Clock() : t(GetTickCount()) {} DWORD t; };\n"
          "int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {"
          " static Clock c; return c.t & 1; }\n")

CASES = [
    # name, source, extra flags, exit status, what the error must name
    ("plain", PLAIN, [], 0, None),
    ("plain-lto", PLAIN, LTO, 0, None),
    ("operator-new", NEW, [], 1, ["operator new", "operator-new.o"]),
    ("operator-new-lto", NEW, LTO, 1, ["operator new", "operator-new-lto.o"]),
    ("locked-static", STATIC, ["-fthreadsafe-statics"], 1,
     ["__cxa_guard_acquire", "locked-static.o"]),
]


class SizeReportTests(unittest.TestCase):
    def test_programs(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name, source, extra, status, culprits in CASES:
                with self.subTest(program=name):
                    src = os.path.join(tmp, name + ".cpp")
                    obj = os.path.join(tmp, name + ".o")
                    exe = os.path.join(tmp, name + ".exe")
                    with open(src, "w") as f:
                        f.write(source)
                    subprocess.run([CXX, *FLAGS, *extra, "-c", src, "-o", obj], check=True)
                    subprocess.run([CXX, *FLAGS, *extra, *LINK, obj, "-o", exe,
                                    "-Wl,-Map=" + os.path.join(tmp, name + ".map")], check=True)
                    run = subprocess.run([REPORT, exe + "=64"], capture_output=True, text=True)
                    self.assertEqual(run.returncode, status, run.stderr)
                    self.assertIn("%s.exe: %d bytes" % (name, os.path.getsize(exe)), run.stdout)
                    with open(exe, "rb") as f:
                        digest = hashlib.sha256(f.read()).hexdigest()
                    self.assertRegex(run.stdout, r"%s\.exe: \d+ bytes \([^)]*\), SHA-256 %s\n"
                                     % (name, digest))
                    self.assertIn("largest objects:", run.stdout)
                    if extra == LTO:
                        # The program's own code, by function and namespace.
                        self.assertRegex(run.stdout, r"\n +\d+  WinMain\n")
                    for culprit in culprits or []:
                        self.assertIn(culprit, run.stderr)
                    if not culprits:
                        self.assertEqual(run.stderr, "")

    def test_missing_map_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            exe = os.path.join(tmp, "lonely.exe")
            open(exe, "wb").close()
            run = subprocess.run([REPORT, exe], capture_output=True, text=True)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn("no link map", run.stderr)


if __name__ == "__main__":
    unittest.main()
