#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from samples/ and hand-made
edge cases. Run from the repository root: python3 fuzz/make_seeds.py"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEPARATOR = b"\n@@NEXT@@\n"  # fuzz_two_reads.cpp splits its input here


# Every element symbol the reader recognises, and a few it does not.
SYMBOLS = [" H", " B", " C", " N", " O", " F", " P", " S", " K", " V", " Y", " I", "AG", "AL", "AR", "AS", "BE",
           "BR", "CA", "CD", "CL", "CO", "CR", "FE", "GA", "GE", "HE", "IN", "KR", "LI", "MG", "MN", "MO", "NA",
           "NB", "NE", "PD", "RB", "RH", "RU", "SC", "SE", "SI", "SR", "TC", "TI", "XE", "ZN", "ZR", "CX", "HG",
           "FX", "QQ", "U ", "W ", " 1", "a "]


def sample(name):
    with open(os.path.join(ROOT, "samples", name), "rb") as f:
        return f.read()


def lines(data):
    return data.split(b"\n")


def atom(serial, name, x, y, z, record="ATOM  "):
    return ("%-6.6s%5d %-4.4s %3s %c%4d    %8.3f%8.3f%8.3f" % (record, serial, name, "ALA", "A", 1, x, y, z)).encode()


def conect(own, *others):
    return ("CONECT%5d" % own + "".join("%5d" % o for o in others)).encode()


def text(*rows):
    return b"\n".join(rows) + b"\n"


def chain(first, count, name=" C  "):
    return [atom(first + i, name, 1.5 * i, 0.1 * i, 0.0) for i in range(count)]


il2 = lines(sample("il2.pdb"))
big = lines(sample("big4999.pdb"))
big_atoms = {int(l[6:11]): l for l in big if l.startswith(b"ATOM")}
big_conect = [l for l in big if l.startswith(b"CONECT")][:2]

samples = {
    "pept.pdb": sample("pept.pdb"),
    "small02.pdb": sample("small02.pdb"),
    "il2_head.pdb": b"\n".join(il2[:90]) + b"\n",
    "big_disulfide_4999.pdb": text(*[big_atoms[s] for s in list(range(70, 80)) + list(range(612, 620)) + [4999]],
                                   *big_conect),
}

edges = {
    "crlf_mixed.pdb": b"\r\n".join(lines(sample("small02.pdb"))[:6]) + b"\r\r\n" + atom(40, " O  ", 1, 1, 1)
    + b"\rtail\r\n" + conect(1, 2, 3) + b"\r\n",
    "ctrl_z.pdb": text(*chain(1, 3)) + b"\x1a" + text(*chain(4, 3)),
    "long_line.pdb": text(atom(1, " N  ", 0, 0, 0) + b" " * 45 + atom(2, " C  ", 1, 0, 0)),
    "no_final_newline.pdb": text(*chain(1, 3)) + atom(4, " C  ", 4.5, 0, 0),
    "line_of_99.pdb": text(*chain(1, 2)) + atom(3, " C  ", 3, 0, 0) + b"x" * 45,
    "stop_at_6000.pdb": text(*chain(1, 10), atom(6000, " C  ", 0, 0, 0), *chain(11, 2)),
    "serial_4999.pdb": text(atom(4999, " C  ", 0, 0, 0), atom(4998, " O  ", 1.2, 0, 0), conect(4999, 4998, 0)),
    "units_column.pdb": text(atom(1, " C  ", 0, 0, 0), b"ATOM      \xe9  C   ALA A   1       1.000   0.000   0.000",
                             b"CONECT    \xe9    1", b"CONECT    1    \xe9"),
    "conect_odd.pdb": text(*chain(1, 4), conect(1, 1), conect(2, 9999, 7), conect(3, 4, 4, 4, 4, 4, 4),
                           b"CONECT 4999    1", b"CONECT    4  -12 1 2"),
    "repeated_serials.pdb": text(*chain(1, 4), *chain(1, 4), atom(2, "CL  ", 0, 0, 0, "HETATM")),
    "elements.pdb": text(atom(1, "1HB ", 0, 0, 0), atom(2, "FE  ", 1, 0, 0, "HETATM"), atom(3, "XX  ", 2, 0, 0),
                         atom(4, "HE  ", 3, 0, 0), atom(5, " ZN ", 4, 0, 0), atom(6, "I   ", 5, 0, 0),
                         b"ATOM      7 \x00\x80  ALA A   1       0.000   0.000   0.000", conect(1, 2, 3, 4, 5, 6)),
    "coordinates.pdb": text(b"ATOM      1  C   ALA A   1    --1.5-5 9999.999-0000.00",
                            b"ATOM      2  C   ALA A   1    12345678 1.2.3.4  -  -  -",
                            b"ATOM      3  C", b"ATOM  ", b"HETATM    4"),
    "every_element.pdb": text(*[atom(i + 1, (sym + "  ")[:4], 1.2 * (i % 6), 1.2 * (i // 6), 0.0, "HETATM")
                                 for i, sym in enumerate(SYMBOLS)], conect(1, 2, 3, 4), conect(7, 8, 9, 13)),
    "quote_and_backslash.pdb": text(atom(1, '"C  ', 0, 0, 0), atom(2, '\\\\  ', 1, 0, 0), atom(3, ' "\\\\ ', 2, 0, 0),
                                    conect(1, 2), conect(2, 3)),
    "empty.pdb": b"",
    "records_lower_case.pdb": text(b"atom      1  C   ALA A   1       0.000   0.000   0.000", b"ATOM 2", b"CONECT"),
}

pairs = {
    "pept_then_small02": (0x0F, samples["pept.pdb"], samples["small02.pdb"]),
    "il2_then_pept_ribbons": (0x3A, samples["il2_head.pdb"], samples["pept.pdb"]),
    "ten_then_five": (0x4F, text(*chain(1, 10)), text(*chain(1, 5))),
    "small02_then_empty": (0x05, samples["small02.pdb"], b""),
    "pept_then_stop": (0x1F, samples["pept.pdb"], edges["stop_at_6000.pdb"]),
    "big_then_pept_hidden": (0x8F, samples["big_disulfide_4999.pdb"], samples["pept.pdb"]),
    "conect_to_old_slot": (0x45, text(*chain(1, 6)), text(*chain(1, 3), conect(1, 5))),
    "il2_space_filling": (0xEB, samples["il2_head.pdb"], samples["il2_head.pdb"]),
}


def write(folder, name, data):
    path = os.path.join(ROOT, "fuzz", "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


for name, data in list(samples.items()) + list(edges.items()):
    write("read_write", name, data)
for name, (bits, first, second) in pairs.items():
    write("two_reads", name, bytes([bits]) + first + SEPARATOR + second)
