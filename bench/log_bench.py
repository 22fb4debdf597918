#!/usr/bin/env python3
"""What the log (--log) costs: tessaline-batch over 300 small files with and
without it, in one run, alternating, median of the wall times of each
(target: the log adds under 2%). Both write the same outputs; the log adds
one JSON line per input, flushed as each input ends.

Usage: bench/log_bench.py [BATCH] [COPIES]   (default build/bench/cli/tessaline-batch, 300)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = ["pept.pdb", "small02.pdb"]
ROUNDS = 9


def run(batch, files, out, log):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    command = [batch, "-q", "-j", "1", "-o", out] + (["--log", log] if log else []) + ["--files-from", "-"]
    start = time.perf_counter()
    subprocess.run(command, input="\n".join(files).encode() + b"\n", check=True)
    return time.perf_counter() - start


def main():
    batch = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench", "cli", "tessaline-batch")
    copies = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    work = tempfile.mkdtemp(prefix="tessaline-log-bench-")
    try:
        files = []
        for k in range(copies):
            sample = SAMPLES[k % len(SAMPLES)]
            files.append(os.path.join(work, "in", "m%03d_%s" % (k, sample)))
            os.makedirs(os.path.dirname(files[-1]), exist_ok=True)
            shutil.copy(os.path.join(ROOT, "samples", sample), files[-1])
        out = os.path.join(work, "out")
        log = os.path.join(work, "run.jsonl")
        times = {"without": [], "with": []}
        for _ in range(ROUNDS):  # alternating, so that both see the same machine
            times["without"].append(run(batch, files, out, None))
            times["with"].append(run(batch, files, out, log))
        median = {name: statistics.median(values) for name, values in times.items()}
        ratio = median["with"] / median["without"]
        print("%d small files, -j 1, median of %d: without the log %.3f s, with it %.3f s: %+.1f%% (target under 2%%)"
              % (copies, ROUNDS, median["without"], median["with"], 100 * (ratio - 1)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
