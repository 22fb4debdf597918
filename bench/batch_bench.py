#!/usr/bin/env python3
"""tessaline-batch as a user runs it, side by side with a build of an earlier
revision (by default the last one with the dense bond matrix), in one run:

  - 500 copies of samples/pept.pdb in one invocation: time of each build;
  - the big4999 job (CONECT, --max-bond-length 1.7, atom and bond anchors
    linked, all three outputs): peak resident set size of each build.

Usage: bench/batch_bench.py [NEW_BATCH]   (BASELINE_REV picks the revision)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BASELINE_REV = os.environ.get("BASELINE_REV", "287139f")
BASELINE_DIR = os.path.join(ROOT, "build", "baseline-" + BASELINE_REV)
COPIES = 500
ROUNDS = 5


def build_baseline():
    """Builds tessaline-batch of BASELINE_REV once, from the repository's own history."""
    batch = os.path.join(BASELINE_DIR, "build", "cli", "tessaline-batch")
    if os.path.exists(batch):
        return batch
    source = os.path.join(BASELINE_DIR, "src")
    shutil.rmtree(BASELINE_DIR, ignore_errors=True)
    os.makedirs(source)
    archive = subprocess.run(["git", "-C", ROOT, "archive", BASELINE_REV], check=True, capture_output=True).stdout
    subprocess.run(["tar", "-x", "-C", source], input=archive, check=True)
    build = os.path.join(BASELINE_DIR, "build")
    subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DTESSALINE_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "tessaline-batch"], check=True, stdout=subprocess.DEVNULL)
    return batch


def run(command, work):
    """Wall time and peak resident set size (KiB) of one run. GNU time reads
    the size, since the kernel's figure for a child of this process would
    count the pages the child shared with it before it started the program."""
    report = os.path.join(work, "rss")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + command, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    with open(report) as f:
        return elapsed, int(f.read().split()[-1])


def main():
    new = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "bench", "cli", "tessaline-batch")
    old = build_baseline()
    work = tempfile.mkdtemp(prefix="tessaline-batch-bench-")
    try:
        inputs = os.path.join(work, "in")
        os.makedirs(inputs)
        for k in range(COPIES):
            shutil.copy(os.path.join(ROOT, "samples", "pept.pdb"), os.path.join(inputs, "pept%03d.pdb" % k))
        files = sorted(os.path.join(inputs, f) for f in os.listdir(inputs))
        big = os.path.join(ROOT, "samples", "big4999.pdb")
        job = ["--max-bond-length", "1.7", "--anchor-atoms", "--anchor-bonds", "--link-html"]

        times = {"old": [], "new": []}
        rss = {"old": [], "new": []}
        for _ in range(ROUNDS):  # alternating, so that both see the same machine
            for name, batch in (("old", old), ("new", new)):
                out = os.path.join(work, "out-" + name)
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(out)
                times[name].append(run([batch, "-q", "-o", out] + files, work)[0])
                rss[name].append(run([batch, "-q", "-o", out] + job + [big], work)[1])

        best = {name: min(values) for name, values in times.items()}
        peak = {name: max(values) for name, values in rss.items()}
        print("%d copies of pept.pdb, one invocation (best of %d):" % (COPIES, ROUNDS))
        print("  %s: %.3f s   this build: %.3f s   speed-up %.1fx (target 4x)"
              % (BASELINE_REV, best["old"], best["new"], best["old"] / best["new"]))
        print("big4999 job, peak resident set size:")
        print("  %s: %.1f MB   this build: %.1f MB (target 8 MB)"
              % (BASELINE_REV, peak["old"] / 1024, peak["new"] / 1024))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
