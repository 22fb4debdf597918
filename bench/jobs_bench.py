#!/usr/bin/env python3
"""tessaline-batch -r on a folder of a few hundred structures (copies of the
samples in nested folders), one job against two at once, in one run:
median of 3 wall times each, alternating, and the speed-up. The load
average and the cores the run kept busy (processor time over wall time) are
printed beside the times: other work on the machine shows there.

Usage: bench/jobs_bench.py [BATCH] [COPIES]   (default build/bench/cli/tessaline-batch, 300)
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = ["pept.pdb", "small02.pdb", "il2.pdb", "big4999.pdb"]
ROUNDS = 3
JOB_COUNTS = (1, 2)


def make_tree(top, copies):
    """copies files spread over ten folders, samples in turn."""
    for k in range(copies):
        folder = os.path.join(top, "set%d" % (k % 10))
        os.makedirs(folder, exist_ok=True)
        sample = SAMPLES[k % len(SAMPLES)]
        shutil.copy(os.path.join(ROOT, "samples", sample), os.path.join(folder, "m%03d_%s" % (k, sample)))


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(batch, jobs, tree, out):
    """Wall time and processor time (user + system) of one run."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    cpu = cpu_of_children()
    start = time.perf_counter()
    subprocess.run([batch, "-q", "-r", "-j", str(jobs), "--max-bond-length", "1.7", "-o", out, tree], check=True)
    return time.perf_counter() - start, cpu_of_children() - cpu


def main():
    batch = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench", "cli", "tessaline-batch")
    copies = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    work = tempfile.mkdtemp(prefix="tessaline-jobs-bench-")
    try:
        tree = os.path.join(work, "tree")
        make_tree(tree, copies)
        load_before = os.getloadavg()
        times = {jobs: [] for jobs in JOB_COUNTS}
        cpu = {jobs: [] for jobs in JOB_COUNTS}
        for _ in range(ROUNDS):
            for jobs in JOB_COUNTS:
                wall, used = run(batch, jobs, tree, os.path.join(work, "out"))
                times[jobs].append(wall)
                cpu[jobs].append(used)
        load_after = os.getloadavg()
        median = {jobs: statistics.median(values) for jobs, values in times.items()}
        print("tessaline-batch -r on %d files (%s in turn, --max-bond-length 1.7), median of %d:"
              % (copies, ", ".join(SAMPLES), ROUNDS))
        for jobs in JOB_COUNTS:
            used = statistics.median(cpu[jobs])
            print("  -j %d: %.3f s   (runs: %s; processor time %.3f s, %.2f cores busy)"
                  % (jobs, median[jobs], ", ".join("%.3f" % t for t in times[jobs]), used, used / median[jobs]))
        print("  speed-up of -j 2 over -j 1: %.2fx on %d cores" % (median[1] / median[2], os.cpu_count()))
        print("  load average before %.2f %.2f %.2f, after %.2f %.2f %.2f" % (load_before + load_after))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
