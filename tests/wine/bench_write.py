"""The write path under Wine: the editor's saving of brisola.ini (the text
built from the settings and saved through the toolkit's safe replace:
temporary file, write, flush, rename over the old file, close), against the
plainest flushed write of the same bytes (CreateFileA, WriteFile,
FlushFileBuffers, CloseHandle), both looped inside a program of their own
(bench/write_safe.cpp, bench/write_bare.cpp) so that no process start is
timed. The two programs take turns, round after round, on the same folder of
the same disk, each going first in every other round so that whatever the
machine does meanwhile (other builds, the disk's own flushing) falls on both
alike. One untimed turn each comes first, so that neither times the start of
the prefix's Wine services, and the first writes of every turn are left out:
a program's first few writes under Wine take up to twice as long as its
later ones (measured here for both programs, settling within about ten),
which weighs most on the one with more steps to wait on.
Figures only: nothing here passes or fails.

Run through scripts/bench:  scripts/bench write [--reps N]
"""

import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import figures  # noqa: E402

GOAL = 1.5  # the safe replace may cost at most this many plain flushed writes


def wine_path(host):
    return "Z:" + os.path.abspath(host).replace("/", "\\")


def run(exe, args, env):
    out = subprocess.run(["wine", exe] + args, env=env, check=True, capture_output=True,
                         text=True).stdout
    return [float(line) for line in out.split()]


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", required=True, help="build folder holding bench/*.exe")
    p.add_argument("--prefix", required=True, help="Wine prefix")
    p.add_argument("--work", required=True, help="host folder to write in")
    p.add_argument("--reps", type=int, default=240, help="timed writes per program")
    p.add_argument("--rounds", type=int, default=6, help="turns each program takes")
    p.add_argument("--warmup", type=int, default=10,
                   help="writes left out at the start of every turn")
    a = p.parse_args(argv)

    env = dict(os.environ, WINEPREFIX=os.path.abspath(a.prefix), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    safe = os.path.join(a.build, "bench", "write_safe.exe")
    bare = os.path.join(a.build, "bench", "write_bare.exe")
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)
    folder = wine_path(a.work)
    per_round = max(1, a.reps // a.rounds)

    def turn(program, writes):
        count = str(a.warmup + writes)
        if program == safe:
            return run(safe, [folder, count], env)[a.warmup:]
        return run(bare, [folder + "\\brisola.ini", folder + "\\plain.ini", count],
                   env)[a.warmup:]

    # Untimed: the safe program first, since the plain one copies its file.
    turn(safe, 1)
    turn(bare, 1)
    times = {safe: [], bare: []}
    for n in range(a.rounds):
        for program in ((safe, bare) if n % 2 == 0 else (bare, safe)):
            times[program] += turn(program, per_round)
    safe_times, bare_times = times[safe], times[bare]
    size = os.path.getsize(os.path.join(a.work, "brisola.ini"))
    leftovers = sorted(set(os.listdir(a.work)) - {"brisola.ini", "plain.ini"})
    shutil.rmtree(a.work, ignore_errors=True)

    print("== write: saving brisola.ini (%d bytes), %d rounds" % (size, a.rounds))
    safe_median = figures.row("safe replace (editor's save)", safe_times, "us")
    bare_median = figures.row("plain flushed write (baseline)", bare_times, "us")
    figures.ratio("safe replace / plain write", safe_median, bare_median, GOAL)
    if leftovers:
        print("files left behind: %s" % ", ".join(leftovers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
