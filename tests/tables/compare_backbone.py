#!/usr/bin/env python3
"""phi, psi and omega of the residue torsions table against two other
programs' own computations, on every sample:

  - Biopython: Polypeptide.PPBuilder's get_phi_psi_list, and the omega of
    its internal coordinates (which it gives to the residue after the
    peptide bond, where the table gives it to the residue before);
  - gemmi: calculate_phi_psi and calculate_omega along each chain.

Where a program gives a value and the table gives one, they agree within
0.01 degree. Where Biopython gives a value for a residue without alternate
locations, the table gives one too.

Usage: compare_backbone.py BATCH SAMPLE...
"""
import csv
import gzip
import math
import os
import shutil
import subprocess
import sys
import tempfile
import warnings

import gemmi
from Bio.PDB import MMCIFParser, PDBParser, PPBuilder
from Bio.PDB.PDBExceptions import PDBConstructionWarning

TOLERANCE = 0.01


def table_of(batch, sample, work):
    subprocess.run([batch, "-q", "-o", work, "--only", "residues", sample], check=True)
    name = os.path.basename(sample)
    if name.lower().endswith(".gz"):
        name = name[:-3]
    path = os.path.join(work, name[:-3] + "residues.csv")
    rows = {}
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            key = (row["chain"], int(row["seq"]), row["icode"])
            rows.setdefault(key, row)
    return rows


def plain_copy(sample, work):
    """Biopython reads no gzip: a packed sample is unpacked first."""
    if not sample.lower().endswith(".gz"):
        return sample
    path = os.path.join(work, os.path.basename(sample)[:-3])
    with gzip.open(sample, "rb") as src, open(path, "wb") as dst:
        shutil.copyfileobj(src, dst)
    return path


def biopython_readable(path, work):
    """Biopython's mmCIF reader needs the _atom_site.group_PDB column, which
    files written by gemmi leave out: such a file is read from the PDB text
    gemmi writes of it."""
    if not path.lower().endswith((".cif", ".mmcif")) or "_atom_site.group_PDB" in open(path).read():
        return path
    pdb = os.path.join(work, os.path.basename(path) + ".pdb")
    gemmi.read_structure(path).write_pdb(pdb)
    return pdb


def key_of(residue):
    return (residue.get_parent().id.strip(), residue.id[1], residue.id[2].strip())


def biopython_values(path):
    """{key: {"phi": deg, "psi": deg, "omega": deg}} and the keys of
    residues with alternate locations."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", PDBConstructionWarning)
        parser = MMCIFParser(QUIET=True) if path.lower().endswith((".cif", ".mmcif")) else PDBParser(QUIET=True)
        model = parser.get_structure("s", path)[0]
        peptides = PPBuilder().build_peptides(model, aa_only=False)
    values, disordered = {}, set()
    for peptide in peptides:
        for residue, (phi, psi) in zip(peptide, peptide.get_phi_psi_list()):
            entry = values.setdefault(key_of(residue), {})
            if phi is not None:
                entry["phi"] = math.degrees(phi)
            if psi is not None:
                entry["psi"] = math.degrees(psi)
    model.atom_to_internal_coordinates()
    for chain in model:
        for residue in chain:
            if residue.is_disordered():
                disordered.add(key_of(residue))
            ric = residue.internal_coord
            if ric is None or not ric.rprev:
                continue
            omega = ric.get_angle("omg")
            if omega is not None:
                values.setdefault(key_of(ric.rprev[0].residue), {})["omega"] = omega
    return values, disordered


def gemmi_values(path):
    structure = gemmi.read_structure(path)
    values = {}
    for chain in structure[0]:
        for residue in chain:
            previous, following = chain.previous_residue(residue), chain.next_residue(residue)
            entry = values.setdefault((chain.name.strip(), residue.seqid.num, residue.seqid.icode.strip()), {})
            phi, psi = gemmi.calculate_phi_psi(previous, residue, following)
            if following is not None:
                entry["omega"] = math.degrees(gemmi.calculate_omega(residue, following))
            for name, value in (("phi", phi), ("psi", psi)):
                if not math.isnan(value):
                    entry[name] = math.degrees(value)
    return values


def difference(a, b):
    d = abs(a - b) % 360.0
    return min(d, 360.0 - d)


def compare(sample, table, peer, peer_name, failures):
    compared = 0
    for key, angles in peer.items():
        row = table.get(key)
        if row is None:
            continue
        for name, value in angles.items():
            if math.isnan(value) or row[name] == "":
                continue
            compared += 1
            ours = float(row[name])
            if difference(ours, value) > TOLERANCE:
                failures.append("%s %s %s: table %s, %s %.4f" % (sample, key, name, row[name], peer_name, value))
    return compared


def main():
    warnings.simplefilter("ignore")  # Biopython's notes on its own future API
    batch, samples = sys.argv[1], sys.argv[2:]
    failures = []
    work = tempfile.mkdtemp(prefix="tessaline-backbone-")
    try:
        for sample in samples:
            table = table_of(batch, sample, work)
            plain = plain_copy(sample, work)
            bio, disordered = biopython_values(biopython_readable(plain, work))
            counts = [compare(sample, table, bio, "Biopython", failures),
                      compare(sample, table, gemmi_values(plain), "gemmi", failures)]
            # The table drops no value that Biopython finds, but where it
            # cannot tell which alternate location is meant.
            for key, angles in bio.items():
                if key in disordered or key not in table:
                    continue
                for name in angles:
                    if table[key][name] == "":
                        failures.append("%s %s %s: Biopython gives %.2f, the table nothing"
                                        % (sample, key, name, angles[name]))
            if table and min(counts) == 0:
                failures.append("%s: no value compared (Biopython %d, gemmi %d)" % (sample, counts[0], counts[1]))
            print("%s: %d residues, %d values compared with Biopython, %d with gemmi"
                  % (os.path.basename(sample), len(table), counts[0], counts[1]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures[:50]:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
