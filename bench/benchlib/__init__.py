"""The library of the bench scripts; each script imports it from its own
folder (see bench/README.md for what each module holds)."""

from pathlib import Path

# The repository the scripts run in: bench/ is one folder below it.
REPO = Path(__file__).resolve().parent.parent.parent
