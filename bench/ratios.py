#!/usr/bin/env python3
"""Runs the benchmark program and prints the ratios that the targets are
stated in, each from figures of the same run:

  - the whole job on big4999 against the floor of its input and output bytes;
  - the whole job's cost per atom at a million atoms against that at 5,000;
  - each writer against the floor of the bytes it writes;
  - the reports' size counts made before writing against writing the HTML report;
  - the glTF binary file against the world of the same scene, in time and
    in bytes, for big4999 and a million atoms.
  - the CSV tables of big4999 against its HTML report, and the bytes the
    molecule holds per atom.
  - listing 2,000 nested folders against 1,000, and reading files whose
    records repeat against one of distinct atoms of the same length.

Usage: bench/ratios.py BENCH_PROGRAM [benchmark options...]
(with --benchmark_repetitions, the medians are compared)
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "bench.json")
        subprocess.run([program, "--benchmark_out=" + report, "--benchmark_out_format=json"] + sys.argv[2:],
                       check=True)
        with open(report) as f:
            benchmarks = json.load(f)["benchmarks"]
    # With repetitions, the median of each; else the one run.
    runs = {}
    for b in benchmarks:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        runs[b.get("run_name", b["name"])] = b

    def real(name):
        return runs[name]["real_time"] if name in runs else None

    def cpu(name):
        return runs[name]["cpu_time"] if name in runs else None

    rows = []

    def ratio(what, numerator, denominator, target=None):
        if numerator is None or denominator is None:
            return
        value = numerator / denominator
        verdict = "" if target is None else ("  (target %.1fx: %s)" % (target, "met" if value <= target else "MISSED"))
        rows.append("  %-52s %6.2fx%s" % (what, value, verdict))

    ratio("whole job on big4999 / its I/O floor", real("BM_WholeJob_Big4999"), real("BM_WholeJob_Big4999_IoFloor"), 2.0)
    small = runs.get("BM_WholeJobPerAtom/1/min_time:2.000")
    large = runs.get("BM_WholeJobPerAtom/201/min_time:2.000")
    if small and large:
        # CPU time per atom: the program's own cost, whatever else the machine runs.
        ratio("job cost per atom, %d atoms / %d atoms" % (large["atoms"], small["atoms"]),
              large["per_atom"], small["per_atom"], 1.3)
    for style in ("BallAndStick", "Stick", "SpaceFilling", "Ribbons"):
        ratio("world, %s / bytes floor" % style, real("WriteWorld/" + style), real("WriteFloor/" + style))
    ratio("HTML report / bytes floor", real("BM_HtmlReport"), real("BM_HtmlReport_WriteBytesFloor"))
    ratio("text report / bytes floor", real("BM_TextReport"), real("BM_TextReport_WriteBytesFloor"))
    ratio("HTML report's size count / HTML report", real("BM_PredictHtmlReportSize"), real("BM_HtmlReport"), 0.1)
    ratio("size counts of both reports / HTML report", real("BM_PredictReportSizes"), real("BM_HtmlReport"), 0.2)
    for sample in ("Big4999", "MillionAtoms"):
        glb, wrl = runs.get("Glb_" + sample), runs.get("Wrl_" + sample)
        if glb and wrl:
            target = 1.0 if sample == "Big4999" else None
            ratio("glTF binary / world, %s: time" % sample, glb["real_time"], wrl["real_time"], target)
            ratio("glTF binary / world, %s: bytes" % sample, glb["glb_bytes"], glb["wrl_bytes"], target)
    ratio("distance bonds, all pairs / grid", real("BM_DistanceBonds_AllPairs"), real("BM_DistanceBonds_Grid"))
    rows_tables = [real("BM_CsvTable_Big4999/%d" % k) for k in range(3)]
    if None not in rows_tables:
        ratio("bonds, angles, torsions CSV of big4999 / HTML report", sum(rows_tables), real("BM_HtmlReport"), 1.0)
    ratio("all six CSV tables of big4999 / HTML report", real("BM_CsvTables_Big4999"), real("BM_HtmlReport"))
    # CPU time, the system's included: the walk is mostly system calls.
    ratio("walking 2,000 nested folders / 1,000 (CPU)", cpu("BM_WalkNestedFolders/2000"),
          cpu("BM_WalkNestedFolders/1000"), 2.5)
    ratio("reading one atom's record repeated / distinct atoms (CPU)", cpu("BM_ReadRecords/1"),
          cpu("BM_ReadRecords/0"), 1.0)
    # Each CONECT line there names six bonds.
    ratio("reading two atoms and a CONECT line repeated / distinct atoms (CPU)", cpu("BM_ReadRecords/2"),
          cpu("BM_ReadRecords/0"), 1.5)
    for name, run in sorted(runs.items()):
        if name.startswith("BM_MoleculeBytesPerAtom/"):
            rows.append("  molecule at %d atoms: %.1f bytes per atom (an atom %d)"
                        % (run["atoms"], run["bytes_per_atom"], run["atom_bytes"]))
    print("\nRatios (same run):")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
