#!/bin/sh
# A packed file of the same records over and over converts within a memory
# bound far below its unpacked size: the molecule read is one or two atoms.
#   repeated_records_memory.sh BATCH
set -eu
batch=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
atom='ATOM      1  CA  ALA A   1      11.104  13.207   2.100  1.00  0.00           C'
atom2='ATOM      2  CB  ALA A   1      12.104  13.207   2.100  1.00  0.00           C'
# 400 MB unpacked each.
yes "$atom" | head -n 5000000 | gzip -1 >"$work/atoms.pdb.gz"
{ printf '%s\n%s\n' "$atom2" "$atom"; yes 'CONECT    1    2    2    2    2    2    2' | head -n 9500000; } |
  gzip -1 >"$work/conect.pdb.gz"
{ yes "$atom2
$atom" | head -n 5000000; } | gzip -1 >"$work/turns.pdb.gz"
status=0
for input in atoms conect turns; do
  # 300 MB of address space: the program, its threads and a small molecule.
  if ! (ulimit -v 300000 && "$batch" -q -j 1 -o "$work" "$work/$input.pdb.gz"); then
    echo "FAILED: $input.pdb.gz did not convert within 300 MB"
    status=1
  fi
done
exit $status
