"""The one way every benchmark section prints its figures (scripts/bench):
min / median / max of a row of repeated measurements, and the ratio of two
rows' medians against a goal."""

import statistics

WIDTH = 50


def row(name, values, unit, fmt="%.1f"):
    """One line: min, median, max of values (None entries left out) and
    their count. Returns the median, or None without values."""
    values = [v for v in values if v is not None]
    if not values:
        print("  %-*s (no figures)" % (WIDTH, name), flush=True)
        return None
    med = statistics.median(values)
    cell = lambda v: (fmt % v).rjust(8)
    print("  %-*s min %s  median %s  max %s %s  (%d)"
          % (WIDTH, name, cell(min(values)), cell(med), cell(max(values)), unit, len(values)), flush=True)
    return med


def ratio(name, median, baseline, goal=None):
    """The ratio of two medians; against the goal when there is one."""
    if median is None or not baseline:
        return None
    r = median / baseline
    if goal is None:
        print("  %-*s ratio of medians %.2f" % (WIDTH, name, r), flush=True)
    else:
        print("  %-*s ratio of medians %.2f (goal <= %.1f): %s"
              % (WIDTH, name, r, goal, "met" if r <= goal else "NOT met"), flush=True)
    return r
