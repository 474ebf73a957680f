"""The results file that twoclub-batch appends to and twoclub-report reads.

JSON Lines: one object per instance run, each written whole in one write
call. A line that does not read as an object with an "instance" is skipped
(a line cut short by a full disk, say); when an instance has several lines,
the last one counts.
"""

import json
import sys


def fail(program, message, status=2):
    """Print "program: message" on standard error and exit with status."""
    print(f"{program}: {message}", file=sys.stderr)
    sys.exit(status)


def read_results(path):
    """The records of the results file at path, in file order, and the number
    of lines skipped. A file that does not exist holds no records."""
    records, skipped = [], 0
    try:
        with open(path, "rb") as lines:
            for line in lines:
                if not line.strip():
                    continue
                try:
                    record = json.loads(line)
                except ValueError:
                    skipped += 1
                    continue
                if isinstance(record, dict) and isinstance(record.get("instance"), str):
                    records.append(record)
                else:
                    skipped += 1
    except FileNotFoundError:
        pass
    return records, skipped


def latest_by_instance(records):
    """Instance path -> its last record, in the order instances first appear."""
    latest = {}
    for record in records:
        latest[record["instance"]] = record
    return latest
