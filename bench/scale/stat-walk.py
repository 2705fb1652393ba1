#!/usr/bin/env python3
"""What a --skip-existing rerun must do per file, done by a plain Python walk: os.walk over
the source tree, and for each PDF file os.stat of it, os.stat of its output and one
getxattr of the output's record (user.quillon.source). Prints the seconds the walk took.

Usage: stat-walk.py SRC OUT
The outputs are matched to their sources before the clock starts, by the source name each
output's record holds (its path below SRC), so the timed walk does only the calls above.
"""
import os
import sys
import time

ATTRIBUTE = "user.quillon.source"


def outputs_by_source(out):
    """Each source's path below SRC -> its output, from the records in OUT."""
    found = {}
    with os.scandir(out) as entries:
        for entry in entries:
            record = os.getxattr(entry.path, ATTRIBUTE).decode()
            found[record.split(" ", 4)[4]] = entry.path
    return found


def main():
    src, out = sys.argv[1], sys.argv[2]
    outputs = outputs_by_source(out)
    start = time.perf_counter()
    checked = 0
    for folder, _, names in os.walk(src):
        below = os.path.relpath(folder, src)
        for name in names:
            if not name.lower().endswith(".pdf"):
                continue
            os.stat(os.path.join(folder, name))
            output = outputs[name if below == "." else os.path.join(below, name)]
            os.stat(output)
            os.getxattr(output, ATTRIBUTE)
            checked += 1
    seconds = time.perf_counter() - start
    if checked != len(outputs):
        sys.exit("walked %d PDF files, but OUT holds %d outputs" % (checked, len(outputs)))
    print("%.3f" % seconds)


if __name__ == "__main__":
    main()
