"""A one-line progress display, rewritten in place on a terminal or in a notebook."""

import sys


class ProgressLine:
    """Called with (seconds, lower, upper) each time a bound moves."""

    def __init__(self, stream=None):
        self.stream = stream if stream is not None else sys.stderr
        self.shown = False

    def __call__(self, seconds, lower, upper):
        gap = upper - lower
        percent = 100.0 * gap / upper if upper > 0 else 0.0
        self.stream.write(f"\r[{seconds:8.2f}s] lower {lower}  upper {upper}  gap {gap} ({percent:.1f} %)")
        self.stream.flush()
        self.shown = True

    def end(self):
        if self.shown:
            self.stream.write("\n")
            self.stream.flush()
