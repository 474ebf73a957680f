"""The progress lines twoclub-solve prints on standard error, and the bounds
they and the final report give at given times; medians and spreads of the
figures over seeds."""

import re
from statistics import median

# "[    2.79s] lower 1275  upper 1279  gap 4 (0.3 %)  open components 1/1 ..."
LINE = re.compile(rb"\[\s*([0-9.]+)s\] lower (-?\d+)\s+upper (-?\d+)")


def parse_progress(stderr):
    """[(seconds, lower, upper)] of the progress lines in `stderr` (bytes), in
    order; a line rewritten in place on a terminal ('\\r') counts too."""
    return [(float(m.group(1)), int(m.group(2)), int(m.group(3)))
            for m in LINE.finditer(stderr)]


def gap_percent(lower, upper):
    """The gap as the progress line gives it: (upper - lower) / upper in %."""
    return 100.0 * (upper - lower) / upper if upper > 0 else 0.0


def bounds_at(progress, mark, final=None, last=False):
    """(lower, upper) at `mark` seconds, or None before the first line.

    `final` is (seconds, lower, upper) from the report of a run that ended:
    its final bounds count at every mark it ended by (so a run proven early
    keeps them), and at the `last` mark, the run's limit, which a run
    stopped by its limit passes by a little. Otherwise the last progress
    line at or before the mark counts."""
    if final is not None and (last or final[0] <= mark):
        return final[1], final[2]
    at = None
    for seconds, lower, upper in progress:
        if seconds > mark:
            break
        at = (lower, upper)
    return at


def spread(values, digits=None):
    """"min/median/max" of the values, "" when there are none; floats with
    `digits` after the point."""
    if not values:
        return ""
    show = (lambda v: f"{v:.{digits}f}") if digits is not None else (lambda v: f"{v:g}")
    return "/".join(show(v) for v in (min(values), median(values), max(values)))
