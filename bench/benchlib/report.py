"""Reading the reports of twoclub and twoclub-solve."""

# The line twoclub prints when its reductions are done.
OPTIMIZED_LINE = b"# graph optimized"

# Header lines with a number, by their start, and the key they are read into.
NUMBERS = {"# VDS size = ": "size", "# lower bound: ": "lower",
           "# recursive steps: ": "steps", "# cuts: ": "cuts",
           "# nodes: ": "nodes", "# edges: ": "edges"}
# Header lines with a decimal number.
DECIMALS = {"# seconds: ": "seconds"}
# Header lines with a word or more.
WORDS = {"# status: ": "status", "# format: ": "format"}


def parse_report(report):
    """({"size", "lower", "steps", "cuts", "nodes", "edges": int, "seconds":
    float, "status", "format": text} for the lines present, deleted names):
    the header lines start with '#', every other line is a name."""
    values = {}
    names = []
    for line in report.split("\n")[:-1] if report.endswith("\n") else report.split("\n"):
        if not line.startswith("#"):
            names.append(line)
            continue
        for prefix, key in WORDS.items():
            if line.startswith(prefix):
                values[key] = line[len(prefix):]
        for numbers, kind in ((NUMBERS, int), (DECIMALS, float)):
            for prefix, key in numbers.items():
                if line.startswith(prefix):
                    try:
                        values[key] = kind(line[len(prefix):])
                    except ValueError:
                        pass
    return values, names
