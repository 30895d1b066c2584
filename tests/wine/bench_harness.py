"""Prints what the Wine harness's steps cost on this machine, using the probe
(probe.c) as the program. Figures only; nothing is asserted.

Run:  python3 tests/wine/bench_harness.py [rounds]
"""

import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import harness  # noqa: E402
import test_menu  # noqa: E402


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    figures = {}

    def add(name, seconds):
        figures.setdefault(name, []).append(seconds)

    t0 = time.monotonic()
    h = harness.shared()
    add("harness start (Xvfb + template prefix)", time.monotonic() - t0)
    for k, v in h.timings.items():
        add("  of which " + k, v)
    dist = os.path.join(h.workdir, "probe-dist")
    harness.build_win32(os.path.join(HERE, "probe.c"), os.path.join(dist, "brisola.exe"), libs=["-lwinmm"])

    for r in range(rounds):
        t = time.monotonic()
        s = h.session("bench%d" % r)
        add("session: copy prefix", time.monotonic() - t)
        cd = s.host_dir("cd")
        s.map_drive("d", cd)
        folder = os.path.join(cd, "menu")
        test_menu.make_menu_folder(folder, dist)
        t = time.monotonic()
        s.start_server()
        add("session: wineserver -p ready", time.monotonic() - t)
        for phase in ("cold", "warm"):
            t = time.monotonic()
            p = s.start(test_menu.MENU + "\\brisola.exe", cwd=folder)
            w = s.find_window(p, size=(test_menu.WIDTH, test_menu.HEIGHT))
            add("program start to window found (%s)" % phase, time.monotonic() - t)
            w.wait_x(test_menu.HOME_X, 20)
            add("program start to slide-in done (%s)" % phase, time.monotonic() - t)
            w.wait_quiet(0.2)
            t = time.monotonic()
            p.calls()
            add("parse trace", time.monotonic() - t)
            t = time.monotonic()
            s.screenshot()
            add("screenshot (import + decode)", time.monotonic() - t)
            t = time.monotonic()
            w.click(*test_menu.EXIT_BAR_POINT)
            add("click (xdotool)", time.monotonic() - t)
            p.wait(20)
            add("click to process end (slide-out)", time.monotonic() - t)
        t = time.monotonic()
        s.close()
        add("session close (kill programs, services, server)", time.monotonic() - t)
    t = time.monotonic()
    harness.close_shared()
    add("harness close (incl. waiting for prefix deletions)", time.monotonic() - t)

    width = max(map(len, figures))
    for name, values in figures.items():
        med = statistics.median(values)
        print("%-*s  median %6.3f s  min %6.3f  max %6.3f  (n=%d)"
              % (width, name, med, min(values), max(values), len(values)))


if __name__ == "__main__":
    main()
