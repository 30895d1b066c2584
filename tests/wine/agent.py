"""The measuring agent (agent.c) from the Python side: builds it and its
control program once per harness, puts them into a session's prefix, and
sends commands to the agent inside the running menu. Also the process
figures that Linux gives for a Wine process (CPU time per thread).

Used by the end-to-end tests that need what only the menu's own process can
see (its GDI objects, private memory, paint times) and by scripts/bench.
"""

import os
import shutil
import subprocess

import harness

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = "velmora-agent"                 # in drive C: of each session
DLL = "C:\\%s\\agent.dll" % FOLDER
CTL = "C:\\%s\\agentctl.exe" % FOLDER
# GCC 12 takes the TEB read through the fs segment for an out-of-bounds
# array access.
FLAGS = ["-O2", "-s", "-Wall", "-Wno-array-bounds", "-static-libgcc"]


class AgentError(harness.HarnessError):
    pass


def _build(source, output, extra):
    r = subprocess.run([harness.CC] + FLAGS + extra + [source, "-o", output],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if r.returncode != 0:
        raise harness.HarnessError("building %s failed:\n%s" % (source, r.stdout))
    return output


def built(h):
    """Builds agent.dll and agentctl.exe into the harness's work folder,
    once; returns that folder."""
    folder = os.path.join(h.workdir, FOLDER)
    if not os.path.isfile(os.path.join(folder, "agentctl.exe")):
        os.makedirs(folder, exist_ok=True)
        _build(os.path.join(HERE, "agent.c"), os.path.join(folder, "agent.dll"),
               ["-shared", "-Wl,--kill-at", "-lpsapi"])
        _build(os.path.join(HERE, "agentctl.c"), os.path.join(folder, "agentctl.exe"), ["-mwindows"])
    return folder


def install(session):
    """Copies the agent and its control program into the session's C:."""
    target = os.path.join(session.prefix, "drive_c", FOLDER)
    if not os.path.isdir(target):
        shutil.copytree(built(session.harness), target)


def command(session, *words, timeout=120):
    """Sends one command to the agent in the session's menu (loading it
    there the first time) and returns the reply line."""
    install(session)
    r = subprocess.run(["wine", CTL, DLL] + [str(w) for w in words], env=session.env(),
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout)
    out = r.stdout.decode(errors="replace").strip()
    if r.returncode != 0:
        raise AgentError("agent command %s failed: %s %s"
                         % (" ".join(map(str, words)), out, r.stderr.decode(errors="replace").strip()))
    return out


def stats(session):
    """The agent's figures: gdi (objects in the handle table), private
    (bytes), heap (bytes in blocks in use in the process's heaps), moves
    and paints (window messages handled since the agent came),
    move_us and paint_us (time spent in them)."""
    return {k: int(v) for k, v in (f.split("=", 1) for f in command(session, "stats").split())}


def switch_times(session, count, points):
    """For each of `count` pointer moves (cycling through the client
    points), the microseconds from its reaching the menu's window procedure
    to the end of the paint after it, and to the end of its own handling:
    a list of (total, handler), (None, None) for a move that brought no
    paint."""
    out = []
    for pair in command(session, "switch", count, *("%d,%d" % p for p in points)).split():
        total, handler = map(int, pair.split(":"))
        out.append((None, None) if total < 0 else (total, handler))
    return out


# ---------------------------------------------------------------------------
# CPU time of host processes (a Wine process is one Linux process)
# ---------------------------------------------------------------------------

TICK = os.sysconf("SC_CLK_TCK")


def _stat_fields(path):
    with open(path) as f:
        text = f.read()
    # the command name, in parentheses, may hold spaces
    return text[text.rindex(")") + 2:].split()


def cpu_seconds(pid):
    """User + system CPU seconds a process has used so far."""
    fields = _stat_fields("/proc/%d/stat" % pid)
    return (int(fields[11]) + int(fields[12])) / TICK


def thread_cpu_seconds(pid):
    """{thread id: (name, CPU seconds)} for each thread of a process."""
    out = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            fields = _stat_fields("/proc/%d/task/%s/stat" % (pid, tid))
            with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                name = f.read().strip()
        except OSError:
            continue
        out[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICK)
    return out


def resident_private_kib(pid):
    """The process's resident anonymous memory as Linux counts it (RssAnon,
    KiB): the private pages it has really written, which a heap that keeps
    growing shows even while Wine's own figure stays within what it has
    reserved."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    raise AgentError("no RssAnon for process %d" % pid)
