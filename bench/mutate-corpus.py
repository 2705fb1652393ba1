#!/usr/bin/env python3
"""Derives damaged PDF files from real ones and runs them through quillon-cli in batches.

Called by mutate-corpus.sh, which finds the program and the corpus. The same seed gives the
same files. A batch that crashes or hangs quillon-cli, a file without an outcome, a part
file left behind, a helper still running after its batch or an output that is not what its
outcome says is a fault and is listed. Helpers are told by their program's path: run it alone.
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import time
from collections import Counter

OBJECT = re.compile(rb"\d+\s+\d+\s+obj\b.*?endobj", re.S)
LENGTH = re.compile(rb"/Length\s+(\d+)(\s+\d+\s+R)?")
XREF_ENTRY = re.compile(rb"(\d{10}) (\d{5}) ([nf])")
STARTXREF = re.compile(rb"startxref\s+(\d+)")


def flip_bytes(data, rng):
    for _ in range(rng.randint(1, 16)):
        at = rng.randrange(len(data))
        data[at] = data[at] ^ (1 << rng.randrange(8)) if rng.random() < 0.5 else rng.randrange(256)
    return data


def truncate(data, rng):
    return data[: rng.randrange(1, len(data))]


def objects(data):
    return [m.span() for m in OBJECT.finditer(data)]


def duplicate_object(data, rng):
    spans = objects(data)
    if not spans:
        return flip_bytes(data, rng)
    start, end = rng.choice(spans)
    copy = bytes(data[start:end])
    if rng.random() < 0.5:  # the same number for another body, or a second copy
        other = rng.choice(spans)
        copy = re.sub(rb"^\d+", data[other[0]:other[1]].split()[0], copy, count=1)
    _, after = rng.choice(spans)
    return data[:after] + b"\n" + copy + data[after:]


def delete_object(data, rng):
    spans = objects(data)
    if not spans:
        return truncate(data, rng)
    start, end = rng.choice(spans)
    return data[:start] + data[end:]


def replace_number(data, span, rng, size):
    old = int(data[span[0]:span[1]])
    new = rng.choice([0, old - 1, old + 1, old // 2, old * 2, size, size * 4, 2**31 - 1, 2**63,
                      rng.randrange(max(size, 1))])
    return data[: span[0]] + str(new).encode() + data[span[1]:]


def corrupt_length(data, rng):
    lengths = list(LENGTH.finditer(data))
    if not lengths:
        return flip_bytes(data, rng)
    match = rng.choice(lengths)
    if match.group(2):  # an indirect length: point it at another object
        return data[: match.start(1)] + str(rng.randrange(1, 400)).encode() + data[match.end(1):]
    return replace_number(data, match.span(1), rng, len(data))


def corrupt_xref(data, rng):
    entries = list(XREF_ENTRY.finditer(data))
    starts = list(STARTXREF.finditer(data))
    if entries and (not starts or rng.random() < 0.7):
        for match in rng.sample(entries, min(len(entries), rng.randint(1, 4))):
            offset = rng.choice([0, rng.randrange(len(data)), 9999999999, int(match.group(1)) + 1])
            data = data[: match.start(1)] + b"%010d" % offset + data[match.end(1):]
        return data
    if starts:
        return replace_number(data, rng.choice(starts).span(1), rng, len(data))
    return truncate(data, rng)


MUTATIONS = {
    "flip": flip_bytes,
    "truncate": truncate,
    "dupobj": duplicate_object,
    "delobj": delete_object,
    "length": corrupt_length,
    "xref": corrupt_xref,
}


def mutate(sources, count, seed, folder):
    """Writes count damaged files into folder; returns their paths."""
    rng = random.Random(seed)
    originals = [(os.path.basename(path), open(path, "rb").read()) for path in sources]
    paths = []
    for index in range(count):
        name, original = rng.choice(originals)
        data = bytearray(original)
        # Mostly one kind of damage, sometimes two or three on top of each other.
        kinds = rng.sample(sorted(MUTATIONS), rng.choice([1, 1, 1, 2, 3]))
        for kind in kinds:
            if len(data) > 1:
                data = bytearray(MUTATIONS[kind](data, rng))
        stem = re.sub(r"[^A-Za-z0-9_-]+", "_", os.path.splitext(name)[0])[:40]
        path = os.path.join(folder, "%05d-%s-%s.pdf" % (index, "+".join(kinds), stem))
        with open(path, "wb") as out:
            out.write(data)
        paths.append(path)
    return paths


def engines_left(engine):
    """Processes still running the given helper program."""
    left = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink("/proc/%s/exe" % pid) == engine:
                left.append(int(pid))
        except OSError:
            pass
    return left


def same_as_pdftotext(args, pdf, output):
    """Whether the output holds pdftotext's text of the document; None when pdftotext gives none."""
    command = ["pdftotext"] + args.pdftotext.split() + [pdf, "-"]
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode != 0:
        return None
    with open(output, "rb") as f:
        return f.read() == result.stdout


def check_outputs(args, reports, out_dir, faults, unchecked):
    """Outputs of converted files are complete, no other output or part file exists."""
    expected = set()
    for line in reports:
        output = line.get("output")
        if line["outcome"] == "converted":
            if not output or not os.path.isfile(output):
                faults.append("converted without its output: %s" % line["input"])
                continue
            expected.add(output)
            # A broken page gives no text, not even its form feed: pdftotext knows the finished text.
            same = same_as_pdftotext(args, line["input"], output)
            if same is None:
                unchecked.append(output)
            elif not same:
                faults.append("output not pdftotext's text: %s" % output)
    for root, _, names in os.walk(out_dir):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith(".quillon-part"):
                faults.append("part file left: %s" % path)
            elif path not in expected:
                faults.append("output without a converted outcome: %s" % path)


def run_batch(args, batch, out_dir, report_path, faults):
    """Converts one batch; returns its report lines, in run order."""
    open(report_path, "wb").close()
    command = [args.cli, "--settings", args.settings, "--report", report_path, "--output-dir", out_dir,
               "--quiet"] + batch
    # Generous: every file of the batch may wait out its timeout.
    limit = 60 + len(batch) * args.file_timeout
    try:
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=limit)
    except subprocess.TimeoutExpired:
        faults.append("hang: a batch of %d files from %s ran over %d s" % (len(batch), batch[0], limit))
        return []
    if result.returncode not in (0, 1):
        tail = result.stderr.decode("utf-8", "replace").splitlines()[-3:]
        faults.append("exit status %d on the batch from %s: %s" % (result.returncode, batch[0], " | ".join(tail)))
    reports = []
    with open(report_path, encoding="utf-8", errors="replace") as f:
        for text in f:
            try:
                reports.append(json.loads(text))
            except ValueError:
                faults.append("unreadable report line: %r" % text[:200])
    inputs = [line.get("input") for line in reports]
    if inputs != batch:
        faults.append("report lines %d for %d files (batch from %s)" % (len(inputs), len(batch), batch[0]))
    return reports


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--batch", type=int, default=250)
    parser.add_argument("--file-timeout", type=int, default=5)
    parser.add_argument("--pdftotext", required=True, help="pdftotext's options for quillon-cli's defaults")
    parser.add_argument("--outcomes", help="a file that gets each damaged file's name and outcome")
    parser.add_argument("sources", nargs="+", help="the originals")
    args = parser.parse_args()

    started = time.monotonic()
    sources = args.sources
    mutated_dir = os.path.join(args.work, "mutated")
    os.makedirs(mutated_dir)
    queue = mutate(sources, args.count, args.seed, mutated_dir)
    print("%d files from %d originals, seed %d, made in %.1f s" %
          (len(queue), len(sources), args.seed, time.monotonic() - started))

    engine = os.path.join(os.path.dirname(os.path.realpath(args.cli)), "quillon-engine")
    outcomes = Counter()
    faults = []
    unchecked = []  # converted outputs pdftotext could not check
    batches = requeued = 0
    while queue:
        batch, queue = queue[: args.batch], queue[args.batch:]
        batches += 1
        out_dir = os.path.join(args.work, "out")
        shutil.rmtree(out_dir, ignore_errors=True)
        os.makedirs(out_dir)
        reports = run_batch(args, batch, out_dir, os.path.join(args.work, "report.jsonl"), faults)
        check_outputs(args, reports, out_dir, faults, unchecked)
        if not reports:
            continue
        # A file outside the page range ends a run; the files after it go into the next batch.
        stopped = [line["input"] for line in reports if line["outcome"] == "stopped"]
        if len(stopped) == len(reports):
            faults.append("a batch converted nothing from %s" % batch[0])
            stopped = []
        requeued += len(stopped)
        queue = stopped + queue
        finished = [line for line in reports if line["outcome"] != "stopped"]
        outcomes.update(line["outcome"] for line in finished)
        if args.outcomes:
            with open(args.outcomes, "a", encoding="utf-8") as f:
                f.writelines("%s\t%s\n" % (os.path.basename(line["input"]), line["outcome"]) for line in finished)
        left = engines_left(engine)
        if left:
            faults.append("helpers left after the batch from %s: %s" % (batch[0], left))
        print("batch %d: %d files, %d left to do, %.0f s" % (batches, len(batch), len(queue),
                                                              time.monotonic() - started), flush=True)

    print()
    print("%-28s %7s" % ("outcome", "files"))
    for outcome, number in sorted(outcomes.items(), key=lambda item: -item[1]):
        print("%-28s %7d" % (outcome, number))
    print("%-28s %7d" % ("all", sum(outcomes.values())))
    print("%-28s %7d" % ("batches (quillon-cli runs)", batches))
    print("%-28s %7d" % ("files moved to a later batch", requeued))
    print("%-28s %7d" % ("outputs pdftotext can't read", len(unchecked)))
    print("%-28s %7.0f" % ("wall time, seconds", time.monotonic() - started))
    print("faults: %d" % len(faults))
    for fault in faults:
        print("  " + fault)
    return 1 if faults or sum(outcomes.values()) != args.count else 0


if __name__ == "__main__":
    sys.exit(main())
