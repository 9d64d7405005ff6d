#!/usr/bin/env python3
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
"""Judges a folder after a kill of a writer of a food file and its nutrient table.

    nutrient_rows_check.py FOLDER OLD NEW

OLD and NEW are folders holding the state before the command and after it ran whole (each
a NUTRDB and, where there is one, its NUTRDB.nutrients). FOLDER's NUTRDB must be byte for
byte OLD's or NEW's, and every food of it must have in FOLDER's table either no row or the
very row the same state's table gives it: never a row of another food of its name. Every
line of the table must be a line of one of the two tables (none torn). Prints "old" or
"new" for the state found; exits 1 with the reason on stderr otherwise.
"""

import os
import sys

MARKER_BYTE = 0xB0


def foods(path):
    with open(path, "rb") as f:
        data = f.read()
    out = []
    for at in range(0, len(data) - len(data) % 80, 80):
        record = data[at:at + 80]
        if record[0] == MARKER_BYTE:
            break
        out.append(record[:56].rstrip(b" ").decode("cp437"))
    return data, out


def table(path):
    """The rows by description, as whole lines; the header; every line."""
    if not os.path.exists(path):
        return None, {}, []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = {}
    for line in lines[1:]:
        rows.setdefault(line.split("\t", 1)[0], line)
    return (lines[0] if lines else ""), rows, lines


def main(argv):
    folder, old, new = argv[1:4]
    data, held = foods(os.path.join(folder, "NUTRDB"))
    states = {}
    for name, ref in (("old", old), ("new", new)):
        ref_data, _ = foods(os.path.join(ref, "NUTRDB"))
        states[name] = (ref_data, table(os.path.join(ref, "NUTRDB.nutrients"))[1])
    state = next((name for name, (ref_data, _) in states.items() if ref_data == data), None)
    if state is None:
        sys.stderr.write("NUTRDB is neither the old file nor the new one\n")
        return 1
    header, rows, lines = table(os.path.join(folder, "NUTRDB.nutrients"))
    known = set()
    for ref in (old, new):
        known.update(table(os.path.join(ref, "NUTRDB.nutrients"))[2])
    for line in lines:
        if line not in known:
            sys.stderr.write("a line of the table is in neither table: %r\n" % line[:80])
            return 1
    right = states[state][1]
    for description in held:
        if description in rows and rows[description] != right.get(description):
            sys.stderr.write("%s: the food %s has a row that is not its own\n"
                             % (state, description))
            return 1
    print(state)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
