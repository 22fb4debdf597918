#!/usr/bin/env python3
"""What the log (--log) costs: tessaline-batch over 300 small files with and
without it, in one run, alternating, the least of each (target: the log adds
under 2%). Both write the same outputs; the log adds one JSON line per
input, flushed as each input ends. The target is judged on processor time
(user + system), which other work on a shared machine disturbs far less
than the wall time printed beside it.

Usage: bench/log_bench.py [BATCH] [COPIES]   (default build/bench/cli/tessaline-batch, 300)
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = ["pept.pdb", "small02.pdb"]
ROUNDS = 21


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(batch, files, out, log):
    """Wall time and processor time of one run."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    command = [batch, "-q", "-j", "1", "-o", out] + (["--log", log] if log else []) + ["--files-from", "-"]
    cpu = cpu_of_children()
    start = time.perf_counter()
    subprocess.run(command, input="\n".join(files).encode() + b"\n", check=True)
    return time.perf_counter() - start, cpu_of_children() - cpu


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
        runs = {"without": [], "with": []}
        for _ in range(ROUNDS):  # alternating, so that both see the same machine
            runs["without"].append(run(batch, files, out, None))
            runs["with"].append(run(batch, files, out, log))
        wall = {name: min(r[0] for r in values) for name, values in runs.items()}
        cpu = {name: min(r[1] for r in values) for name, values in runs.items()}
        print("%d small files, -j 1, least of %d, load average %.1f:" % (copies, ROUNDS, os.getloadavg()[0]))
        print("  processor time: without the log %.3f s, with it %.3f s: %+.1f%% (target under 2%%)"
              % (cpu["without"], cpu["with"], 100 * (cpu["with"] / cpu["without"] - 1)))
        print("  wall time:      without the log %.3f s, with it %.3f s: %+.1f%%"
              % (wall["without"], wall["with"], 100 * (wall["with"] / wall["without"] - 1)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
