#!/usr/bin/env python3
"""Every table of every sample loads in Python's csv module and in pandas,
with the columns and types that docs/tables.md gives: the header row names
exactly those columns, every row has as many fields, and pandas reads each
column as its type (a text column as text, an integer column as integers,
a real column as numbers, a boolean as true or false), empty fields as
missing values.

Usage: load_tables.py BATCH DOCS_TABLES_MD SAMPLE...
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pandas as pd

ATOM = [("serial", "integer"), ("name", "text"), ("alt", "text"), ("residue", "text"), ("chain", "text"),
        ("seq", "integer"), ("icode", "text")]


def atoms(count):
    return [("%s_%d" % (name, k), kind) for k in range(1, count + 1) for name, kind in ATOM]


TABLES = {
    "bonds": atoms(2) + [("length", "real")],
    "angles": atoms(3) + [("angle", "real")],
    "torsions": atoms(4) + [("torsion", "real")],
    "residues": [("chain", "text"), ("seq", "integer"), ("icode", "text"), ("residue", "text"), ("phi", "real"),
                 ("psi", "real"), ("omega", "real"), ("peptide", "text"), ("chi1", "real"), ("chi2", "real"),
                 ("chi3", "real"), ("chi4", "real")],
    "deviations": [("kind", "text"), ("chain", "text"), ("seq", "integer"), ("icode", "text"), ("residue", "text"),
                   ("atoms", "text"), ("serial_1", "integer"), ("serial_2", "integer"), ("serial_3", "integer"),
                   ("value", "real"), ("ideal", "real"), ("sigma", "real"), ("z", "real"), ("outlier", "boolean")],
    "rmsz": [("bonds", "integer"), ("bond_rmsz", "real"), ("bond_outliers", "integer"), ("angles", "integer"),
             ("angle_rmsz", "real"), ("angle_outliers", "integer")],
}

PANDAS_TYPE = {"text": str, "integer": "Int64", "real": "float64", "boolean": "boolean"}


def documented(docs):
    """Every column name and type word the page shows in its tables."""
    text = open(docs, encoding="utf-8").read()
    return set(re.findall(r"`([a-z_0-9]+)`", text)), text


def check_documented(docs, failures):
    names, text = documented(docs)
    for table, columns in TABLES.items():
        if "NAME.%s.csv" % table not in text:
            failures.append("%s: no NAME.%s.csv" % (docs, table))
        for column, kind in columns:
            base = re.sub(r"_[0-9]$", "", column) if table in ("bonds", "angles", "torsions") else column
            if base not in names:
                failures.append("%s: column %s of %s not documented" % (docs, column, table))


def load(path, columns, failures):
    names = [c for c, _ in columns]
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f, strict=True))
    if not rows or rows[0] != names:
        failures.append("%s: header %s" % (path, rows[0] if rows else None))
        return 0
    for k, row in enumerate(rows[1:], 2):
        if len(row) != len(names):
            failures.append("%s line %d: %d fields" % (path, k, len(row)))
    if open(path, "rb").read().replace(b"\r\n", b"").find(b"\n") >= 0:
        failures.append("%s: a line ends without CR" % path)
    kinds = dict(columns)
    frame = pd.read_csv(path, dtype={c: PANDAS_TYPE[k] for c, k in columns}, keep_default_na=False,
                        na_values={c: [""] for c, k in columns if k != "text"},
                        true_values=["true"], false_values=["false"])
    if list(frame.columns) != names:
        failures.append("%s: pandas columns %s" % (path, list(frame.columns)))
    for column in names:
        dtype = str(frame[column].dtype)
        expected = {"text": "object", "integer": "Int64", "real": "float64", "boolean": "boolean"}[kinds[column]]
        if dtype != expected:
            failures.append("%s: %s read as %s" % (path, column, dtype))
        if kinds[column] == "text" and not all(isinstance(v, str) for v in frame[column]):
            failures.append("%s: %s holds a value that is not text" % (path, column))
    return len(frame)


def main():
    batch, docs, samples = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = []
    check_documented(docs, failures)
    work = tempfile.mkdtemp(prefix="tessaline-tables-load-")
    try:
        for sample in samples:
            subprocess.run([batch, "-q", "-o", work, "--max-bond-length", "1.7", "--only", ",".join(TABLES), sample],
                           check=True)
            name = os.path.basename(sample)
            if name.lower().endswith(".gz"):
                name = name[:-3]
            counts = ["%s %d" % (table, load(os.path.join(work, name[:-3] + table + ".csv"), columns, failures))
                      for table, columns in TABLES.items()]
            print("%s: %s rows" % (os.path.basename(sample), ", ".join(counts)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:50]:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
