#!/usr/bin/env python3
"""The bonds, angles and torsions tables against the text report of the same
input, row by row: the same atoms in the same order, the same lengths and
angles, and every torsion's magnitude equal to the report's unsigned
dihedral.

"Equal" allows what the report's own arithmetic cannot hold: its printed
precision (six significant digits), its pi of 3.14159 (a relative 8.4e-7),
and its single-precision cosine, which near 0 and 180 degrees leaves the
arc cosine uncertain by up to sqrt(2 * 6e-8) radians.

Usage: compare_report.py BATCH SAMPLE...
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import csv

FLOAT_EPSILON = 2.0 ** -23


def report_rows(path):
    """The three tables of a text report as lists of (serials, value)."""
    sections, current = [], None
    with open(path, encoding="ascii", newline="") as f:
        for line in f.read().split("\r\n"):
            if line in ("Bond Distances", "Angles", "Dihedral Angle"):
                current = []
                sections.append(current)
                continue
            fields = line.split()
            if current is None or not fields or not fields[0].isdigit():
                continue
            current.append(([int(s) for s in fields[:-1]], fields[-1]))
    return sections


def printed_half_unit(text):
    """Half a unit of the last digit of a %.6g number."""
    value = abs(float(text))
    if value == 0 or math.isnan(value):
        return 0.0
    return 0.5 * 10.0 ** (math.floor(math.log10(value)) - 5)


def tolerance(report_text, angle):
    value = abs(float(report_text))
    allowed = printed_half_unit(report_text) + 1e-6 * value
    if angle:
        sine = abs(math.sin(math.radians(value)))
        cosine_error = 2 * FLOAT_EPSILON  # a single-precision cosine, and its rounding
        radians = min(math.sqrt(2 * cosine_error), cosine_error / sine if sine > 0 else math.inf)
        allowed += math.degrees(radians) + 360 * FLOAT_EPSILON
    return allowed


def main():
    batch, samples = sys.argv[1], sys.argv[2:]
    failures, work = [], tempfile.mkdtemp(prefix="tessaline-tables-report-")
    try:
        for sample in samples:
            subprocess.run([batch, "-q", "-o", work, "--max-bond-length", "1.7",
                            "--only", "text,bonds,angles,torsions", sample], check=True)
            name = os.path.basename(sample)
            if name.lower().endswith(".gz"):
                name = name[:-3]
            stem = os.path.join(work, name[:-3])
            report = report_rows(stem + "txt")
            counts = []
            for (table, column, atoms, signed), rows in zip(
                    (("bonds.csv", "length", 2, False), ("angles.csv", "angle", 3, False),
                     ("torsions.csv", "torsion", 4, True)), report):
                with open(stem + table, newline="", encoding="utf-8") as f:
                    records = list(csv.DictReader(f))
                counts.append(len(records))
                if len(records) != len(rows):
                    failures.append("%s %s: %d rows, the report %d" % (sample, table, len(records), len(rows)))
                    continue
                for k, (record, (serials, value)) in enumerate(zip(records, rows)):
                    ours = [int(record["serial_%d" % (a + 1)]) for a in range(atoms)]
                    if ours != serials:
                        failures.append("%s %s row %d: atoms %s, the report %s" % (sample, table, k + 1, ours, serials))
                        continue
                    if record[column] == "" or value == "nan":
                        if (record[column] == "") != (value == "nan"):
                            failures.append("%s %s row %d: %r against the report's %s"
                                            % (sample, table, k + 1, record[column], value))
                        continue
                    measure = float(record[column])
                    if signed and not -180 < measure <= 180:
                        failures.append("%s %s row %d: %s outside (-180, 180]" % (sample, table, k + 1, measure))
                    if abs(abs(measure) - float(value)) > tolerance(value, column != "length"):
                        failures.append("%s %s row %d: %s against the report's %s" % (sample, table, k + 1,
                                                                                     record[column], value))
            print("%s: %s rows compared" % (os.path.basename(sample), "/".join(map(str, counts))))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:50]:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
